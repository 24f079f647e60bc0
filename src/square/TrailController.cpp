/*
 * Plays the trail's particles on each jump and keeps them looping during a boost, then stops them
 * when it ends.
 */
#include "square/TrailController.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/ParticleSystem.h"

namespace zv {

ZV_REGISTER_COMPONENT(TrailController)

void TrailController::awake() { particles = gameObject().getComponentInChildren<ParticleSystem>(); }

void TrailController::onJump() {
    if (ParticleSystem* p = particles.get()) p->play();
}

void TrailController::startEmiting() {
    ParticleSystem* p = particles.get();
    if (!p) return;
    isOriginalLooping = p->looping();
    p->setLooping(true);
    p->play();
}

void TrailController::endEmiting() {
    ParticleSystem* p = particles.get();
    // Particles that already looped before the boost are left running, since stopping them would
    // end their normal look.
    if (!p || isOriginalLooping) return;
    p->setLooping(false);
    p->stop();
}

}  // namespace zv
