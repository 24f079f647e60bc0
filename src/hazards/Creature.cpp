/*
 * Routes what a creature touches to a turn or a burst, and gives derived creatures the step they
 * move by.
 */
#include "hazards/Creature.h"

#include "platform/scene/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/core/Time.h"

namespace zv {

void Creature::awake() { rigid_ = gameObject().getComponent<Rigidbody2D>(); }

void Creature::update() { holdAnimationWhilePaused(); }

void Creature::onCollide(const GameObject& other) {
    if (hasBurst()) return;
    // A wall at x 5 met from x 3 gives -1; one to the left, or at the same x, gives 1.
    if (other.compareTag("border"))
        turnAway(other.transform().position().x > transform().position().x ? -1 : 1);
    else if (other.compareTag("destroyer"))
        explode();
}

void Creature::moveTo(Vec2 position) {
    if (Rigidbody2D* b = rigid_.get()) b->movePosition(position);
    else transform().setPosition(position);
}

Vec2 Creature::stepAcross(int32_t direction) const {
    Vec3 at = transform().position();
    return {at.x + static_cast<float>(direction) * speed * Time::deltaTime(), at.y};
}

}  // namespace zv
