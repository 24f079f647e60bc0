/*
 * Plays the blink clip when something tagged "Player" enters the trigger, on the Animation that
 * awake looked up; without one the contact does nothing.
 */
#include "track/BrickController.h"

#include "platform/animation/Animation.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(BrickController)

void BrickController::awake() { anim = gameObject().getComponent<Animation>(); }

void BrickController::onTriggerEnter(const Contact& c) {
    if (!c.other || !c.other->compareTag("Player")) return;
    if (Animation* a = anim.get()) a->play("blink");
}

}  // namespace zv
