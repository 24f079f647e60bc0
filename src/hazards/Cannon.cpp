/*
 * Runs a cannon's firing cycle from timer to ball. update counts time and sets the animation
 * trigger, the animation calls back shoot, and shoot places a ball and gives it the cannon's
 * direction. isDestroyed ends all of this, and explode sets it once before wrecking the object.
 */
#include "hazards/Cannon.h"

#include "audio/AudioManager.h"
#include "hazards/CannonBall.h"
#include "platform/animation/Animator.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/core/Time.h"
#include "run/RunContext.h"


namespace zv {

ZV_REGISTER_COMPONENT(Cannon)

namespace {
constexpr float DEFAULT_SLEEP = 2.0f;
}

void Cannon::load(FieldReader& r) {
    r.read("sleepTime", sleepTime);
    r.readTemplate("cannonBallTemplate", cannonBallTemplate);
    r.readObject("cannonSpriteGameObject", cannonSpriteGameObject);
    r.readObject("destroyedParticleGameObject", destroyedParticleGameObject);
    r.readComponent("destroyedParticles", destroyedParticles);
    r.readComponent("shootParticles", shootParticles);
}

void Cannon::awake() {
    animator = gameObject().getComponent<Animator>();
    // The animation reaches shoot through this name; without the binding the charge-up would play
    // and no ball would appear.
    bindOperation("shoot", [this] { shoot(); });
}

void Cannon::setDirection(int32_t dir, float sleep) {
    // 0 counts as +1, so direction is never 0 and a ball always gets a side.
    direction = dir < 0 ? -1 : 1;
    // A sleep that is not positive would order a shot every frame.
    if (!(sleep > 0)) {
        Log::warn("Cannon '{}': sleep time {} is not above 0; using {}", gameObject().name(), sleep, DEFAULT_SLEEP);
        sleep = DEFAULT_SLEEP;
    }
    sleepTime = sleep;
    // A random start usually keeps cannons with the same sleep from firing together.
    timer = Random::range(0.0f, sleepTime);
}

void Cannon::startShooting() {
    if (Animator* a = animator.get()) a->setTrigger("shoot");
}

void Cannon::update() {
    // The charge-up stands still with the run, so a shot ordered before a pause fires after it.
    animateUntilWrecked(animator.get(), isDestroyed);
    if (isDestroyed) return;
    timer += Time::deltaTime();
    // sleepTime is tested here too because load can set it without the check in setDirection.
    if (timer >= sleepTime && sleepTime > 0) {
        startShooting();
        // Restarts from 0, so the overshoot of the last frame is not carried into the next wait.
        timer = 0;
    }
}

void Cannon::shoot() {
    // The animation may still call this after the cannon was wrecked.
    if (isDestroyed) return;
    AudioManager::oneShot("cannonball_shot");
    if (ParticleSystem* p = shootParticles.get()) p->play();
    if (!cannonBallTemplate) return;
    RunContext* g = findService<RunContext>();
    GameObject* parent = g ? &g->runObject() : nullptr;
    Vec3 at = transform().position();
    // The ball keeps the depth authored in its template, or 0 when none is given, rather than the
    // cannon's own.
    float z = cannonBallTemplate->root().position ? cannonBallTemplate->root().position->z : 0.0f;
    // The ball starts 3 units out on the firing side: a cannon at x = -9 facing +1 places it at
    // -6.
    GameObject* ball = gameObject().scene().instantiate(*cannonBallTemplate,
                                                        Vec3{at.x + static_cast<float>(direction) * 3.0f, at.y, z},
                                                        parent);
    if (!ball) return;
    ball->transform().setRotation(0.0f);
    if (CannonBall* b = ball->getComponent<CannonBall>()) b->setDirection(direction);
}

void Cannon::explode() {
    if (isDestroyed) return;
    // Set before the calls below, so that animateUntilWrecked already sees the cannon as wrecked.
    isDestroyed = true;
    animateUntilWrecked(animator.get(), isDestroyed);
    wreck(gameObject(), cannonSpriteGameObject.get(), destroyedParticleGameObject.get(), destroyedParticles.get());
}

}  // namespace zv
