#pragma once
// Small effects other parts ask for: a sparkle where a hazard narrowly missed the square (pooled), and
// the confetti of a celebration.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"
#include "platform/graphics/ParticleSystem.h"

#include <optional>

namespace zv {

class ObjectPool;
class Template;

class EffectsController : public Component {
    ZV_COMPONENT(EffectsController)
public:

    void load(FieldReader& r) override;
    void awake() override;

    // A sparkle one unit above position.
    void nearMissSparkle(Vec3 position);
    // Restarts the confetti and cheers.
    void showConfetti();

    const Template* nearMissSparkleTemplate = nullptr;
    Ref<ObjectPool> nearMissSparklePool;
    Ref<ParticleSystem> confettiParticles;
    // With reduced motion the confetti appears over a disc of this radius (world units) and fades where it
    // is, instead of bursting across the screen.
    float stillConfettiRadius = 7.0f;

private:
    // The confetti's motion as authored, taken at the first burst (reduced motion changes it in place).
    struct ConfettiMotion {
        Vec2 startSpeed, gravity;
        ParticleSystem::Shape shape{};
        float radius = 0;
    };
    std::optional<ConfettiMotion> authoredConfetti_;
};

}  // namespace zv
