/*
 * Switches the hint on and off and picks its tap or swipe version. show activates the hint and
 * then calls update, so a control method changed while the run was paused is picked up when the
 * hint returns.
 */
#include "game/ControlInstructions.h"

#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "input/InputController.h"
#include "platform/core/Localisation.h"
#include "platform/graphics/TextRenderer.h"
#include "accessibility/AccessibilityOptions.h"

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

// Only the two versions are switched here, so a call while the hint is hidden does not activate
// instructionsGameObject.
void ControlInstructions::update() {
    InputController* inputController = findService<InputController>();
    const bool oneSwitch = AccessibilityOptions::current().oneSwitch();
    // One-switch play counts as tap whatever the input mode; without it, a missing InputController
    // gives the swipe hint.
    bool tap = oneSwitch || (inputController && inputController->isTapMode());
    if (GameObject* o = tapInstructionsGameObject.get()) {
        o->setActive(tap);
        // One-switch play borrows the tap hint's place with its own words.
        if (auto* text = o->getComponent<TextRenderer>()) {
            // Kept once, before the first overwrite: a second call in one-switch play would
            // otherwise save the replacement words and lose the authored ones.
            if (!tapTextKept_) {
                tapText_ = text->text;
                tapTextKept_ = true;
            }
            text->text = oneSwitch ? Localisation::get("ONE_SWITCH_INSTRUCTIONS_TEXT") : tapText_;
        }
    }
    if (GameObject* o = swipeInstructionsGameObject.get()) o->setActive(!tap);
}

}  // namespace zv
