/*
 * Registers itself as a scene service, so that other code can ask it for a sparkle or confetti; a
 * visual that the scene did not wire is skipped.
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

namespace zv {

ZV_REGISTER_COMPONENT(EffectsController)

void EffectsController::load(FieldReader& r) {
    r.readTemplate("nearMissSparkleTemplate", nearMissSparkleTemplate);
    r.readComponent("confettiParticles", confettiParticles);
}

void EffectsController::awake() {
    gameObject().scene().addService(*this);
    // Without a template there is no pool, and nearMissSparkle then does nothing.
    if (nearMissSparkleTemplate)
        nearMissSparklePool = ObjectPool::create("NearMissSparkle", *nearMissSparkleTemplate, 3, &gameObject());
}

void EffectsController::nearMissSparkle(Vec3 position) {
    if (ObjectPool* pool = nearMissSparklePool.get()) pool->spawn(position + Vec3{0, 1, 0});
}

void EffectsController::showConfetti() {
    if (ParticleSystem* p = confettiParticles.get()) {
        p->clear();
        p->stop();
        p->play();
    }
    // The cheer does not depend on the particles: it is asked for even when none are wired.
    AudioManager::oneShot("hooray");
}

}  // namespace zv
