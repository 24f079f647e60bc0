#pragma once
// The title shown between runs until the main menu exists: the game's name and the three modes, on a
// canvas of their own. A click on a mode or the keys 1 to 3 start one (Enter or Space: the first);
// Tab or a click on the controls line switches between tap and swipe control; key 4 opens the
// achievements screen, and while it is open the title's keys are its; the customise button or C (a
// gamepad's Y) opens the customise screen. The mode buttons stay out of the keyboard focus, so these
// keys keep their meaning here; the buttons to other screens (skills, achievements) take it: Up or Down
// (the d-pad) shows the focus on them, and then Enter (A) presses the focused one.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

namespace zv {

class AchievementsPopup;
class UiText;

class TitleController : public Component {
    ZV_COMPONENT(TitleController)
public:
    // Fields: modes (an object whose children are the mode buttons: normal, hard, time attack, each with
    // a UiText below it), controls (the controls line: a UiButton with a UiText), skills (the button that
    // opens the skills screen), achievements (a UiButton) and achievementsPopup (the screen it opens),
    // customise (the button that opens the customise screen).
    void load(FieldReader& r) override;
    void awake() override;
    void update() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }

    ObjectHandle modes;
    ObjectHandle controls;
    ObjectHandle skills;
    ObjectHandle achievements;
    Ref<AchievementsPopup> achievementsPopup;
    ObjectHandle customise;

private:
    void choose(int index);
    void switchControls();
    void openAchievements();
    void openCustomise();
    // The labels follow the language and the control method.
    void refreshTexts();
    // The keyboard focus shows on one of the title's buttons.
    bool focusOnTitle() const;

    bool shown_ = false;
    // As of the end of the last frame: Enter goes to the focused button, not to the first mode.
    bool focusShownBefore_ = false;
};

}  // namespace zv
