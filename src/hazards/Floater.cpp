/*
 * Moves by the shared creature step and turns its sprite in proportion to that speed, with the
 * shadow following the sprite. A wall only flips direction, which the next physics step uses for
 * both the move and the roll.
 */
#include "hazards/Floater.h"

#include "hazards/NearMiss.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "effects/EffectsController.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(Floater)

void Floater::load(FieldReader& r) {
    loadSpikes(r);
    r.readObject("shadow", shadow);
    r.readComponent("circleParticleSystem", circleParticleSystem);
    r.read("speed", speed);
}

void Floater::start() { direction = Random::value() < 0.5f ? -1 : 1; }

void Floater::fixedUpdate() {
    if (!moving()) return;
    float dt = Time::deltaTime();
    moveTo(stepAcross(direction));
    // It rolls the way it moves.
    if (GameObject* sprite = spriteGameObject.get()) {
        // At speed 5 the angle changes by 150 a second, falling when direction is 1 and rising
        // when it is -1.
        float angle = sprite->transform().localRotation() - static_cast<float>(direction) * speed * 30.0f * dt;
        sprite->transform().setLocalRotation(angle);
        // Copies the world rotation, so the shadow matches the sprite even under a different
        // parent.
        if (GameObject* s = shadow.get()) s->transform().setRotation(sprite->transform().rotation());
    }
}

void Floater::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, hasBurst());
}

void Floater::explode() {
    if (ParticleSystem* p = circleParticleSystem.get())
        if (RunContext* run = findService<RunContext>()) p->setStartColor(run->getCurrentPalette().foreground);
    Creature::explode();
    // The shadow is a separate object, so it is switched off here as well as the base burst.
    if (GameObject* s = shadow.get()) s->setActive(false);
}

}  // namespace zv
