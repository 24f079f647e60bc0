#pragma once
// The title shown between runs until the main menu exists: the game's name and the three modes, on a
// canvas of their own. A click on a mode or the keys 1 to 3 start one (Enter or Space: the first);
// Tab or a click on the controls line switches between tap and swipe control; the customise button or
// C (a gamepad's Y) opens the customise screen. The buttons stay out of the keyboard focus, so these
// keys keep their meaning here.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class UiText;

class TitleController : public Component {
    ZV_COMPONENT(TitleController)
public:
    // Fields: modes (an object whose children are the mode buttons: normal, hard, time attack, each with
    // a UiText below it), controls (the controls line: a UiButton with a UiText), customise (the button
    // that opens the customise screen).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }

    ObjectHandle modes;
    ObjectHandle controls;
    ObjectHandle customise;

private:
    void choose(int index);
    void switchControls();
    void openCustomise();
    // The labels follow the language and the control method.
    void refreshTexts();

    bool shown_ = false;
};

}  // namespace zv
