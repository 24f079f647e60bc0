/*
 * Finds its floater once, on waking, and forwards each entry as it comes; the floater's
 * onCollide() tells walls from destroyers.
 */
#include "hazards/FloaterCollider.h"

#include "hazards/Floater.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(FloaterCollider)

void FloaterCollider::awake() { floater = gameObject().getComponentInParent<Floater>(); }

void FloaterCollider::onTriggerEnter(const Contact& contact) {
    if (Floater* f = floater.get()) f->onCollide(*contact.other);
}

}  // namespace zv
