/*
 * Looks up the creature among its parents once, on waking, and forwards each entry unfiltered;
 * Creature::onCollide() sorts the tags.
 */
#include "hazards/CreatureCollider.h"

#include "hazards/Creature.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(CreatureCollider)

void CreatureCollider::awake() { creature = gameObject().getComponentInParent<Creature>(); }

void CreatureCollider::onTriggerEnter(const Contact& contact) {
    if (Creature* c = creature.get()) c->onCollide(*contact.other);
}

}  // namespace zv
