/*
 * Drives the buy button through one setter: hide, enable and disable each pick a state, and
 * setState turns it into pressability, colour and visibility together, so the three cannot
 * disagree. The price text is set separately.
 */
#include "customize/CustomizeCharacterButton.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(CustomizeCharacterButton)

void CustomizeCharacterButton::load(FieldReader& r) {
    r.readComponent("costText", costText);
    r.readComponent("button", button);
    r.readComponent("background", background);
    r.read("onColor", onColor);
    r.read("offColor", offColor);
}

void CustomizeCharacterButton::setState(int state) {
    state_ = state;
    if (UiButton* b = button.get()) b->interactable = state != STATE_HIDDEN;
    // The hidden state takes the lit colour too, which does not show while the object is inactive.
    if (UiImage* img = background.get()) img->color = state == STATE_OFF ? offColor : onColor;
    gameObject().setActive(state != STATE_HIDDEN);
}

void CustomizeCharacterButton::hide() { setState(STATE_HIDDEN); }

void CustomizeCharacterButton::enable(int32_t cost) {
    setState(STATE_ON);
    // A negative cost leaves the text as it was.
    if (cost >= 0) setCost(cost);
}

void CustomizeCharacterButton::disable(int32_t cost) {
    setState(STATE_OFF);
    setCost(cost);
}

void CustomizeCharacterButton::setCost(int32_t cost) {
    if (UiText* t = costText.get()) t->setText(std::to_string(cost));
}

}  // namespace zv
