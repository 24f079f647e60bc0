#include "hazards/Floater.h"

#include "hazards/NearMiss.h"

#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/Random.h"
#include "platform/Rigidbody2D.h"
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

void Floater::awake() { rigid_ = gameObject().getComponent<Rigidbody2D>(); }

void Floater::start() { direction = Random::value() < 0.5f ? -1 : 1; }

void Floater::update() { holdAnimationWhilePaused(); }

void Floater::fixedUpdate() {
    if (isDestroyed || isRunPaused()) return;
    float dt = Time::deltaTime();
    Vec3 at = transform().position();
    Vec2 next{at.x + static_cast<float>(direction) * speed * dt, at.y};
    if (Rigidbody2D* b = rigid_.get()) b->movePosition(next);
    else transform().setPosition(next);
    // It rolls the way it moves.
    if (GameObject* sprite = spriteGameObject.get()) {
        float angle = sprite->transform().localRotation() - static_cast<float>(direction) * speed * 30.0f * dt;
        sprite->transform().setLocalRotation(angle);
        if (GameObject* s = shadow.get()) s->transform().setRotation(sprite->transform().rotation());
    }
}

void Floater::onCollide(const GameObject& other) {
    if (isDestroyed) return;
    if (other.compareTag("border"))
        direction = other.transform().position().x > transform().position().x ? -1 : 1;
    else if (other.compareTag("destroyer"))
        explode();
}

void Floater::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, isDestroyed);
}

void Floater::explode() {
    isDestroyed = true;
    if (ParticleSystem* p = circleParticleSystem.get())
        if (GameController::i) p->setStartColor(GameController::i->getCurrentPalette().foreground);
    Spikes::explode();
    if (GameObject* s = shadow.get()) s->setActive(false);
}

}  // namespace zv
