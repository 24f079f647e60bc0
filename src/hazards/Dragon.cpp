/*
 * Picks a random way at the start, then advances on physics steps until a wall, reported through
 * Creature::onCollide(), reverses it.
 */
#include "hazards/Dragon.h"

#include "hazards/NearMiss.h"

#include "platform/physics/Collider2D.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "effects/EffectsController.h"

namespace zv {

ZV_REGISTER_COMPONENT(Dragon)

void Dragon::load(FieldReader& r) {
    loadSpikes(r);
    r.read("speed", speed);
}

void Dragon::start() { setDirection(Random::value() < 0.5f ? -1 : 1); }

void Dragon::setDirection(int32_t dir) {
    direction = dir < 0 ? -1 : 1;
    // The x scale is opposite in sign to the flight: direction 1 gives -1.3, direction -1 gives
    // 1.3.
    Vec2 facing{-static_cast<float>(direction) * 1.3f, 1.3f};
    // Only a real change touches the transform, which the physics would take for a teleport.
    Vec2 now = transform().localScale();
    if (now.x != facing.x || now.y != facing.y) transform().setLocalScale(facing);
}

void Dragon::fixedUpdate() {
    if (!moving()) return;
    moveTo(stepAcross(direction));
    // Usually changes nothing; it restores the facing if something else has altered the scale.
    setDirection(direction);
}

void Dragon::onTriggerEnter(const Contact& contact) {
    NearMiss::report(gameObject(), contact, hasBurst());
}

}  // namespace zv
