#pragma once
// Small effects other parts ask for: a sparkle where a hazard narrowly missed the square (pooled), and
// the confetti of a celebration.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

namespace zv {

class ObjectPool;
class ParticleSystem;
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
};

}  // namespace zv
