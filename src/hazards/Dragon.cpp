#include "hazards/Dragon.h"

#include "hazards/NearMiss.h"

#include "platform/Collider2D.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Rigidbody2D.h"
#include "platform/Time.h"
#include "run/EffectsController.h"
#include "run/GameController.h"

namespace zv {

ZV_REGISTER_COMPONENT(Dragon)

void Dragon::load(FieldReader& r) {
    loadSpikes(r);
    r.read("speed", speed);
}

void Dragon::awake() { rigid_ = gameObject().getComponent<Rigidbody2D>(); }

void Dragon::start() { setDirection(Random::value() < 0.5f ? -1 : 1); }

void Dragon::update() { holdAnimationWhilePaused(); }

void Dragon::setDirection(int32_t dir) {
    direction = dir < 0 ? -1 : 1;
    Vec2 facing{-static_cast<float>(direction) * 1.3f, 1.3f};
    // Only a real change touches the transform, which the physics would take for a teleport.
    Vec2 now = transform().localScale();
    if (now.x != facing.x || now.y != facing.y) transform().setLocalScale(facing);
}

void Dragon::fixedUpdate() {
    if (isDestroyed || isRunPaused()) return;
    Vec3 at = transform().position();
    Vec2 next{at.x + static_cast<float>(direction) * speed * Time::deltaTime(), at.y};
    if (Rigidbody2D* b = rigid_.get()) b->movePosition(next);
    else transform().setPosition(next);
    setDirection(direction);
}

void Dragon::onCollide(const GameObject& other) {
    if (isDestroyed) return;
    if (other.compareTag("border"))
        setDirection(other.transform().position().x > transform().position().x ? -1 : 1);
    else if (other.compareTag("destroyer"))
        explode();
}

void Dragon::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, isDestroyed);
}

void Dragon::explode() {
    isDestroyed = true;
    Spikes::explode();
}

}  // namespace zv
