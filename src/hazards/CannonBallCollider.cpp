#include "hazards/CannonBallCollider.h"

#include "hazards/CannonBall.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace zv {

ZV_REGISTER_COMPONENT(CannonBallCollider)

void CannonBallCollider::load(FieldReader& r) { r.read("delayed", delayed); }

void CannonBallCollider::awake() { cannonball = gameObject().getComponentInParent<CannonBall>(); }

void CannonBallCollider::update() {
    if (delayed > 0) delayed -= Time::deltaTime();
}

void CannonBallCollider::onTriggerEnter(const Contact& contact) {
    CannonBall* ball = cannonball.get();
    if (delayed > 0 || !ball || ball->isDestroyed || !contact.compareTag("border")) return;
    ball->onCollide(*contact.other);
}

}  // namespace zv
