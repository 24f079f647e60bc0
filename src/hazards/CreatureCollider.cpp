#include "hazards/CreatureCollider.h"

#include "hazards/Creature.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(CreatureCollider)

void CreatureCollider::awake() { creature = gameObject().getComponentInParent<Creature>(); }

void CreatureCollider::onTriggerEnter(const Contact& contact) {
    if (Creature* c = creature.get()) c->onCollide(*contact.other);
}

}  // namespace zv
