#pragma once
// The control-method chooser ("control_method"): Tap or Swipe. The run opens it once before an early run,
// with a caption saying the choice can be changed in the settings, and waits for the answer (the run is
// paused under it, with no pause screen); the settings open it over themselves, without the caption.
// The back key keeps the current method. The answer is stored at once (InputController) and taken by
// this run and the next ones.

#include "input/InputController.h"
#include "platform/scene/Handle.h"
#include "screens/Popup.h"

namespace zv {

class UiText;

class SelectControlMethod : public Popup {
    ZV_COMPONENT(SelectControlMethod)
public:
    // Fields: defaultButton, settingsCaption (an object), tapButton, swipeButton (objects with a UiButton
    // and a UiImage), currentColor and otherColor (the buttons' colours for the method in use and the
    // other one).
    void load(FieldReader& r) override;
    void awake() override;

    // Opens the chooser; show: with the caption (the run asks before a run, and the run waits for the
    // answer). From the settings the run is left as it is (on the menu there is none; on the pause
    // screen it stays paused).
    void showCaption(bool show);
    void setTapControlMethod() { setControlMethod(InputController::InputMode::Tap); }
    void setSwipeControlMethod() { setControlMethod(InputController::InputMode::Swipe); }
    void setControlMethod(InputController::InputMode mode);
    // The back key: the method in use stays.
    void onBackButtonHandler() override;
    // The run the chooser held goes on; then whoever waits for it (the settings) hears `hidden`.
    void onHideHandler() override;

    ObjectHandle settingsCaption;
    ObjectHandle tapButton;
    ObjectHandle swipeButton;
    Color currentColor{0.30f, 0.73f, 0.39f, 1};
    Color otherColor{0.23f, 0.27f, 0.39f, 1};

private:
    void markCurrent();

    // The chooser paused the run when it opened, so it is the one to let it go on.
    bool heldRun_ = false;
};

}  // namespace zv
