#include "hazards/Floater.h"

#include "hazards/NearMiss.h"

#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "run/EffectsController.h"
#include "run/GameController.h"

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
        float angle = sprite->transform().localRotation() - static_cast<float>(direction) * speed * 30.0f * dt;
        sprite->transform().setLocalRotation(angle);
        if (GameObject* s = shadow.get()) s->transform().setRotation(sprite->transform().rotation());
    }
}

void Floater::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, isDestroyed);
}

void Floater::explode() {
    if (ParticleSystem* p = circleParticleSystem.get())
        if (GameController::i) p->setStartColor(GameController::i->getCurrentPalette().foreground);
    Creature::explode();
    if (GameObject* s = shadow.get()) s->setActive(false);
}

}  // namespace zv
