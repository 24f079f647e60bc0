/*
 * Runs a two-phase cycle in update(): timer counts the sleep up, then eruptTimer counts the full
 * eruption down, and endEruption() resets both for the next sleep. erupt() fires during the last
 * second of the sleep, so isErupting covers that run-up as well as the full eruption. isDestroyed
 * ends the cycle for good: explode() sets it once and update() then stops before the timers.
 */
#include "hazards/Volcano.h"

#include "audio/AudioManager.h"
#include "platform/animation/Animator.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "run/RunContext.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(Volcano)

void Volcano::load(FieldReader& r) {
    r.read("sleepTime", sleepTime);
    r.read("eruptTime", eruptTime);
    r.readObject("spriteGameObject", spriteGameObject);
    r.readObject("destroyedParticleGameObject", destroyedParticleGameObject);
    r.readComponent("destroyedParticles", destroyedParticles);
    r.readComponent("eruptParticles", eruptParticles);
    r.readObject("lavaScalerGameObject", lavaScalerGameObject);
    r.readComponent("boxCollider", boxCollider);
}

void Volcano::awake() {
    animator = gameObject().getComponent<Animator>();
    bindOperation("playEruptSound", [this] { playEruptSound(); });
}

void Volcano::setSleepTime(float s) {
    if (s < 0) {
        Log::warn("Volcano '{}': sleep time {} is below 0; using 0", gameObject().name(), s);
        s = 0;
    }
    sleepTime = s;
    // A sleep shorter than the 1 s run-up starts at its beginning rather than at a negative time.
    timer = Random::range(0.0f, std::max(0.0f, sleepTime - 1.0f));
    // Shows the random start at once: with a sleep of 5 and timer at 2, the bar begins at 0.6.
    updateBar();
}

bool Volcano::hit() {
    if (isAlreadyHit || isDestroyed) return false;
    // Stays set until erupt() clears it, so further contacts in the same eruption return false.
    isAlreadyHit = true;
    return true;
}

void Volcano::erupt() {
    isErupting = true;
    isAlreadyHit = false;
    if (ParticleSystem* p = eruptParticles.get()) {
        if (RunContext* run = findService<RunContext>()) p->setStartColor(run->getCurrentPalette().foregroundAccent);
        p->play();
    }
    if (Animator* a = animator.get()) a->setTrigger("erupt");
}

void Volcano::endEruption() {
    isErupting = false;
    timer = 0;
    eruptTimer = 0;
}

void Volcano::playEruptSound() {
    AudioManager::oneShot("vulcano_erupt");
}

float Volcano::barFill() const {
    if (sleepTime <= 0) return 1.0f;
    float f = timer / sleepTime;
    if (f < 0) f = 0;
    // A timer of 0.5 in a 2 s sleep gives 0.75; the clamp keeps the bar from going negative when
    // timer exceeds sleepTime.
    return 1.0f - std::min(f, 1.0f);
}

void Volcano::updateBar() {
    if (GameObject* bar = lavaScalerGameObject.get()) {
        Vec2 s = bar->transform().localScale();
        bar->transform().setLocalScale({barFill(), s.y});
    }
}

void Volcano::update() {
    animateUntilWrecked(animator.get(), isDestroyed);
    if (isDestroyed) return;
    float dt = Time::deltaTime();
    // Exactly 0 means asleep, which is why endEruption() writes 0 instead of leaving the small
    // negative remainder of the countdown.
    if (eruptTimer == 0) {
        timer += dt;
        // With sleepTime 2 this fires at timer 1; isErupting keeps later frames of that last
        // second from firing it again.
        if (!isErupting && timer >= sleepTime - 1.0f) erupt();
        if (timer >= sleepTime) {
            timer = sleepTime;
            eruptTimer = eruptTime;
            // No full eruption to wait for: the next sleep begins at once rather than never.
            if (eruptTimer <= 0) endEruption();
        }
    } else {
        eruptTimer -= dt;
        if (eruptTimer <= 0) endEruption();
    }
    updateBar();
}

void Volcano::explode() {
    if (isDestroyed) return;
    isDestroyed = true;
    animateUntilWrecked(animator.get(), isDestroyed);
    if (ParticleSystem* p = eruptParticles.get()) p->stop();
    wreck(gameObject(), spriteGameObject.get(), destroyedParticleGameObject.get(), destroyedParticles.get());
}

}  // namespace zv
