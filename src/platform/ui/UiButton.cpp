/*
 * Loads a button's fields, carries out its click and picks the tint for its state. A click runs
 * the onClick callback first and then offers the named operation to the components of the target
 * object. Whether it is pressed, hovered or focused is not stored here but asked of UiSystem each
 * time.
 */
#include "platform/ui/UiButton.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiSystem.h"

namespace zv {

ZV_REGISTER_COMPONENT(UiButton)

void UiButton::load(FieldReader& r) {
    r.read("interactable", interactable);
    r.read("navigable", navigable);
    r.read("hoverTint", hoverTint);
    r.read("pressedTint", pressedTint);
    r.read("disabledTint", disabledTint);
    r.read("focusColor", focusColor);
    r.read("focusWidth", focusWidth);
    r.readObject("clickTarget", clickTarget_);
    r.read("clickOperation", clickOperation_);
    // One field without the other is reported, and the cleared operation makes click stop after
    // onClick.
    if (r.has("clickOperation") != r.has("clickTarget")) {
        r.error(r.has("clickTarget") ? "clickOperation" : "clickTarget", "clickTarget and clickOperation together");
        clickOperation_.clear();
    }
}

void UiButton::start() { UiCanvas::warnIfOutside(*this); }

void UiButton::click() {
    if (!interactable) return;
    // Copies first: the callback may remove this object (its memory lives until the next flush).
    std::string operation = clickOperation_;
    ObjectHandle target = clickTarget_;
    if (onClick) onClick();
    if (operation.empty()) return;
    // The first component that accepts the operation ends the search; a target that is gone falls
    // through to the warning.
    if (GameObject* o = target.get())
        for (auto& c : o->components())
            if (c->callOperation(operation)) return;
    // The flag limits the warning to once per button, while later clicks still try the operation.
    if (!warnedOperation_)
        Log::warn("button '{}': no operation '{}' on its click target", gameObject().name(), operation);
    warnedOperation_ = true;
}

bool UiButton::isPressed() const { return UiSystem::isPressed(*this); }
bool UiButton::isHovered() const { return UiSystem::isHovered(*this); }
bool UiButton::isFocused() const { return UiSystem::showsFocus(*this); }

Color UiButton::stateTint(bool groupInteractable) const {
    // The order sets the priority: disabled wins over pressed, and pressed over hovered.
    if (!interactable || !groupInteractable) return disabledTint;
    if (isPressed()) return pressedTint;
    if (isHovered()) return hoverTint;
    return Color::white();
}

}  // namespace zv
