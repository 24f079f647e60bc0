/*
 * Switches one object for the whole hint and two variants under opposite conditions. Showing the
 * hint also picks the variant for the current input; hiding it leaves the variants as they are.
 */
#include "game/ControlInstructions.h"

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "input/InputController.h"

namespace zv {

void ControlInstructions::load(FieldReader& r) {
    r.readObject("instructionsGameObject", instructionsGameObject);
    r.readObject("tapInstructionsGameObject", tapInstructionsGameObject);
    r.readObject("swipeInstructionsGameObject", swipeInstructionsGameObject);
}

void ControlInstructions::show() {
    if (GameObject* o = instructionsGameObject.get()) o->setActive(true);
    update();
}

void ControlInstructions::hide() {
    if (GameObject* o = instructionsGameObject.get()) o->setActive(false);
}

void ControlInstructions::update() {
    InputController* inputController = findService<InputController>();
    // With no input service the mode counts as not tap, so the swipe variant is the one shown.
    bool tap = inputController && inputController->isTapMode();
    if (GameObject* o = tapInstructionsGameObject.get()) o->setActive(tap);
    if (GameObject* o = swipeInstructionsGameObject.get()) o->setActive(!tap);
}

}  // namespace zv
