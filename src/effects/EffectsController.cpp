/*
 * Turns requests for effects into a pooled sparkle or a restarted particle system. awake registers
 * the service and builds the pool from the template that load read. Each confetti burst rewrites
 * the particle settings in full, so reduced motion can be switched either way between bursts.
 */
#include "effects/EffectsController.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPool.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "accessibility/AccessibilityOptions.h"

namespace zv {

ZV_REGISTER_COMPONENT(EffectsController)

void EffectsController::load(FieldReader& r) {
    r.readTemplate("nearMissSparkleTemplate", nearMissSparkleTemplate);
    r.readComponent("confettiParticles", confettiParticles);
    r.read("stillConfettiRadius", stillConfettiRadius);
}

void EffectsController::awake() {
    gameObject().scene().addService(*this);
    // Without a template the pool stays empty and nearMissSparkle does nothing.
    if (nearMissSparkleTemplate)
        nearMissSparklePool = ObjectPool::create("NearMissSparkle", *nearMissSparkleTemplate, 3, &gameObject());
}

void EffectsController::nearMissSparkle(Vec3 position) {
    if (ObjectPool* pool = nearMissSparklePool.get()) pool->spawn(position + Vec3{0, 1, 0});
}

void EffectsController::showConfetti() {
    if (ParticleSystem* p = confettiParticles.get()) {
        // Saved once, before the first overwrite: a later copy could take the zero speed and the
        // disc of a reduced-motion burst for the authored look.
        if (!authoredConfetti_) authoredConfetti_ = ConfettiMotion{p->startSpeed, p->gravity, p->shape, p->radius};
        if (AccessibilityOptions::current().reducedMotion()) {
            p->startSpeed = Vec2{0, 0};
            p->gravity = Vec2{0, 0};
            p->shape = ParticleSystem::Shape::Circle;
            p->radius = stillConfettiRadius;
        } else {
            p->startSpeed = authoredConfetti_->startSpeed;
            p->gravity = authoredConfetti_->gravity;
            p->shape = authoredConfetti_->shape;
            p->radius = authoredConfetti_->radius;
        }
        // The restart comes after the settings, so the new burst starts with them.
        p->clear();
        p->stop();
        p->play();
    }
    AudioManager::oneShot("hooray");
}

}  // namespace zv
