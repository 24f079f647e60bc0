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

// Deactivates its object some seconds after it was activated (pooled one-shot effects go home this way).
class AutoDeactivate : public Component {
    ZV_COMPONENT(AutoDeactivate)
public:
    void load(FieldReader& r) override;
    void onEnable() override;
    void update() override;

    float seconds = 1.0f;

private:
    float left_ = 0;
};

// Removes its object some seconds after it was created (one-shot effects that are not pooled).
class AutoDestroy : public Component {
    ZV_COMPONENT(AutoDestroy)
public:
    void load(FieldReader& r) override;
    void start() override;

    float seconds = 2.0f;
};

}  // namespace zv
