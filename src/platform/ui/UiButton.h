#pragma once
// A button: the rect of its UiRect takes the pointer (with every raycast target below it), and a press
// that goes down and comes up on it clicks it. Its state tints everything drawn on its object and below
// (pressed while held with the pointer on it, greyed when not interactable). Reachable by keyboard and
// gamepad through UiSystem's focus; the focused one shows an outline.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>

namespace zv {

class UiButton : public Component {
    ZV_COMPONENT(UiButton)
public:
    // Not interactable: greyed, never clicked, but still stops the pointer for what is under it.
    bool interactable = true;
    // False: the focus skips it (a HUD's pause button during play).
    bool navigable = true;
    Color hoverTint{1, 1, 1, 1};
    Color pressedTint{0.75f, 0.75f, 0.75f, 1};
    Color disabledTint{0.6f, 0.6f, 0.6f, 0.55f};
    Color focusColor{1.0f, 0.85f, 0.3f, 1};
    float focusWidth = 6;
    // Runs on every click.
    std::function<void()> onClick;

    // Fields: interactable, navigable, hoverTint, pressedTint, disabledTint, focusColor, focusWidth, and
    // clickTarget (an object path) with clickOperation (an operation bound by one of its components).
    void load(FieldReader& r) override;
    void start() override;

    // Clicks it as the player would (nothing when not interactable).
    void click();
    bool isPressed() const;
    bool isHovered() const;
    bool isFocused() const;
    // The tint for the current state; groupInteractable: no group above forbids interaction.
    Color stateTint(bool groupInteractable) const;

private:
    ObjectHandle clickTarget_;
    std::string clickOperation_;
    bool warnedOperation_ = false;
};

}  // namespace zv
