/*
 * Passes whatever enters this object's trigger on to the Bat looked up at awake; without a Bat the
 * contact is ignored.
 */
#include "hazards/BatCollider.h"

#include "hazards/Bat.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(BatCollider)

void BatCollider::awake() { bat = gameObject().getComponentInParent<Bat>(); }

void BatCollider::onTriggerEnter(const Contact& contact) {
    if (Bat* b = bat.get()) b->onCollide(*contact.other);
}

}  // namespace zv
