/*
 * Counts a grace period down on frames and, once it has run out, hands the walls this collider
 * enters to the ball found above it.
 */
#include "hazards/CannonBallCollider.h"

#include "hazards/CannonBall.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Time.h"

namespace zv {

ZV_REGISTER_COMPONENT(CannonBallCollider)

void CannonBallCollider::load(FieldReader& r) { r.read("delayed", delayed); }

void CannonBallCollider::awake() { cannonball = gameObject().getComponentInParent<CannonBall>(); }

void CannonBallCollider::update() {
    if (delayed > 0) delayed -= Time::deltaTime();
}

void CannonBallCollider::onTriggerEnter(const Contact& contact) {
    CannonBall* ball = cannonball.get();
    // A wall entered during the delay is dropped, not kept for later: only another entry can burst
    // the ball.
    if (delayed > 0 || !ball || ball->isDestroyed || !contact.compareTag("border")) return;
    ball->onCollide(*contact.other);
}

}  // namespace zv
