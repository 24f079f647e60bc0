#pragma once
// A cannon beside the passage that fires balls straight across the track on its own rhythm. Its timer
// orders a shot (the animation trigger "shoot"); the "shoot" animation charges the muzzle and calls
// shoot() at the moment of firing.
//
// While the run is paused the timer and the animation stand still, so no shot is ordered or fired.

#include "hazards/Explodable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

#include <cstdint>

namespace zv {

class Animator;
class ParticleSystem;
class Template;

class Cannon : public Component, public Explodable {
    ZV_COMPONENT(Cannon)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Facing (+1 fires towards +x, -1 towards -x) and seconds between shots; starts the timer at a
    // random point of the first sleep.
    void setDirection(int32_t dir, float sleepTime);
    // Orders a shot now.
    void startShooting();
    // Fires one ball; the "shoot" animation calls it.
    void shoot();
    // Blows the cannon up: colliders off at once, removed 1.5 s later. Balls in flight fly on.
    void explode() override;

    float sleepTime = 2.0f;
    const Template* cannonBallTemplate = nullptr;
    ObjectHandle cannonSpriteGameObject;
    ObjectHandle destroyedParticleGameObject;
    Ref<ParticleSystem> destroyedParticles;
    Ref<ParticleSystem> shootParticles;
    float timer = 0;
    int32_t direction = 1;
    bool isDestroyed = false;
    Ref<Animator> animator;
};

}  // namespace zv
