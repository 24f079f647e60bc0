/*
 * Finds its dragon once, on waking, and forwards each entry without looking at the tag;
 * onCollide() ignores what does not concern it.
 */
#include "hazards/DragonCollider.h"

#include "hazards/Dragon.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(DragonCollider)

void DragonCollider::awake() { dragon = gameObject().getComponentInParent<Dragon>(); }

void DragonCollider::onTriggerEnter(const Contact& contact) {
    if (Dragon* d = dragon.get()) d->onCollide(*contact.other);
}

}  // namespace zv
