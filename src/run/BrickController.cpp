/*
 * Plays the "blink" animation of a brick when the player touches its trigger; other contacts, and
 * bricks without an Animation, do nothing.
 */
#include "run/BrickController.h"

#include "platform/Animation.h"
#include "platform/ComponentRegistry.h"
#include "platform/Contact.h"
#include "platform/GameObject.h"

namespace zv {

ZV_REGISTER_COMPONENT(BrickController)

void BrickController::awake() { anim = gameObject().getComponent<Animation>(); }

void BrickController::onTriggerEnter(const Contact& c) {
    if (!c.other || !c.other->compareTag("Player")) return;
    if (Animation* a = anim.get()) a->play("blink");
}

}  // namespace zv
