/*
 * Loads the spikes' objects, hands their animation to animateUntilWrecked and lets explode() wreck
 * them once, with burst_ as the state both share.
 */
#include "hazards/Spikes.h"

#include "platform/animation/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/ParticleSystem.h"


namespace zv {

ZV_REGISTER_COMPONENT(Spikes)

void Spikes::loadSpikes(FieldReader& r) {
    r.readObject("spriteGameObject", spriteGameObject);
    r.readObject("particlesGameObject", particlesGameObject);
    r.readComponent("destroyParticleSystem", destroyParticleSystem);
}

void Spikes::load(FieldReader& r) { loadSpikes(r); }

void Spikes::animateUntilBurst() {
    // The flag remembers the search itself, so spikes without an Animation are not searched again
    // on later calls.
    if (!animationLooked_) {
        animation_ = gameObject().getComponentInChildren<Animation>();
        animationLooked_ = true;
    }
    animateUntilWrecked(animation_.get(), burst_);
}

void Spikes::explode() {
    if (burst_) return;
    // Set before wreck(), so a repeated explode() returns above.
    burst_ = true;
    wreck(gameObject(), spriteGameObject.get(), particlesGameObject.get(), destroyParticleSystem.get());
}

}  // namespace zv
