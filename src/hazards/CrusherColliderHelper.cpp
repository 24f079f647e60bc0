#include "hazards/CrusherColliderHelper.h"

#include "hazards/CrusherBlock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/FieldReader.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(CrusherColliderHelper)

void CrusherColliderHelper::load(FieldReader& r) { r.readComponent("crusherBlock", crusherBlock); }

void CrusherColliderHelper::awake() {
    if (!crusherBlock) crusherBlock = gameObject().getComponentInParent<CrusherBlock>();
}

void CrusherColliderHelper::onTriggerEnter(const Contact& contact) {
    if (!contact.compareTag("Player")) return;
    if (CrusherBlock* c = crusherBlock.get()) c->OnSpecialMissionColliderTrigger(contact);
}

}  // namespace zv
