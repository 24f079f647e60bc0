/*
 * Filters entries down to the tag "Player" and leaves the rest of the decision, such as the phase
 * and the once-only rule, to the crusher.
 */
#include "hazards/CrusherColliderHelper.h"

#include "hazards/CrusherBlock.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(CrusherColliderHelper)

void CrusherColliderHelper::load(FieldReader& r) { r.readComponent("crusherBlock", crusherBlock); }

void CrusherColliderHelper::awake() {
    // Searches the parents only when the data named no crusher.
    if (!crusherBlock) crusherBlock = gameObject().getComponentInParent<CrusherBlock>();
}

void CrusherColliderHelper::onTriggerEnter(const Contact& contact) {
    if (!contact.compareTag("Player")) return;
    if (CrusherBlock* c = crusherBlock.get()) c->onSpecialMissionColliderTrigger(contact);
}

}  // namespace zv
