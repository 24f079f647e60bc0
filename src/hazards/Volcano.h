#pragma once
// A volcano beside the passage that erupts on a fixed rhythm: its bar empties while it sleeps, the
// eruption starts 1 s before the sleep ends, and it stays fully erupted for eruptTime. Each eruption can
// strike the square once (hit()). The "erupt" animation shows the lava, switches its collider (tag
// "volcano") into reach, and calls playEruptSound() as the lava bursts.
//
// While the run is paused the timers, the bar and the animation stand still.

#include "hazards/Explodable.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class Animator;
class BoxCollider2D;
class ParticleSystem;

class Volcano : public Component, public Explodable {
    ZV_COMPONENT(Volcano)
public:
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    // Seconds of one sleep, eruption start included; the first sleep starts at a random point, at least
    // 1 s before its end.
    void setSleepTime(float sleepTime);
    // True once per eruption: the first strike of it (and marks it struck).
    bool hit();
    // Blows the volcano up: colliders off at once, removed 1.5 s later.
    void explode() override;
    // Starts an eruption: effect, animation, and a fresh strike.
    void erupt();
    // The "erupt" animation calls it as the lava bursts.
    void playEruptSound();
    // How full the countdown bar is, 1 at the start of a sleep and 0 at its end.
    float barFill() const;

    float sleepTime = 2.0f;
    float eruptTime = 1.0f;
    ObjectHandle spriteGameObject;
    ObjectHandle destroyedParticleGameObject;
    Ref<ParticleSystem> destroyedParticles;
    Ref<ParticleSystem> eruptParticles;
    ObjectHandle lavaScalerGameObject;
    Ref<BoxCollider2D> boxCollider;
    bool isAlreadyHit = false;
    Ref<Animator> animator;
    float timer = 0;
    float eruptTimer = 0;
    bool isDestroyed = false;
    bool isErupting = false;

private:
    void endEruption();
    void updateBar();
};

}  // namespace zv
