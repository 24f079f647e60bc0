#pragma once
// The settings pop-up ("settings"), from the corner panel on the main menu or over the pause screen:
// the game services (sign-in, leaderboards, achievements), the control method (the chooser), the
// reminders switch, the privacy policy, and the desktop's own rows: the effects and the music on or off
// with their volumes, silence in the background, full screen, the window's size, the language, and the
// accessibility options (reduced motion, one-switch play, high contrast, text size). The rows sit in a
// scrolling list; each is found by its uiName, so the scene places them freely.
//
// Every row stores its key at once and takes effect at once (the audio manager, the window). The
// accessibility rows only store theirs: whoever acts on them re-reads the key on use, or hears `changed`
// (the stored key's name) to re-read at once.

#include "platform/scene/Handle.h"
#include "platform/scene/Signal.h"
#include "screens/Popup.h"

#include <functional>
#include <map>
#include <string>

namespace zv {

class AchievementsPopup;
class SelectControlMethod;
class UiScrollView;
class UiText;

class SettingsViewController : public Popup {
    ZV_COMPONENT(SettingsViewController)
public:
    // Fields: defaultButton, closeButton, list (the UiScrollView of the rows), noticeText (a UiText for
    // a one-line answer: the leaderboards' for now), selectControlMethod, achievementsPopup,
    // privacyPolicyUrl, volumeStep (percent per press), onColor and offColor (a switch's two looks),
    // loginButtonColor and logoutButtonColor (the sign-in button signed in / out).
    void load(FieldReader& r) override;
    void awake() override;
    // The sign-in button follows a sign-in or sign-out within the frame.
    void update() override;

    void show() override;
    void hide() override;
    // Runs fn instead of the hidden callbacks once the pop-up has gone (a screen opened from here).
    void hideWithAction(std::function<void()> fn);
    void onHideHandler() override;
    // Comes back after a screen opened from here has gone.
    void showSettingsViewHandler();

    void onGameCenterClick();
    void onLeaderboardsButtonClick();
    void onAchievementsButtonClick();
    void onSelectControlMethodClick();
    void showSelectControlMethod();
    void showPrivacyPolicy();
    void onNotificationsClick();

    void toggleSound();
    void toggleMusic();
    // steps: presses of +/- (volumeStep each), kept in 0..100.
    void changeSoundVolume(int steps);
    void changeMusicVolume(int steps);
    void toggleMuteWhenUnfocused();
    void toggleFullScreen();
    // One step along 50, 75, 100, 150, 200 percent.
    void changeWindowScale(int steps);
    void nextLanguage();
    void toggleReducedMotion();
    void toggleOneSwitch();
    void toggleHighContrast();
    void toggleTextSize();

    // The stored key a row has just written ("desktop_text_size", ...).
    Signal<std::string> changed;

    ObjectHandle closeButton;
    Ref<UiScrollView> list;
    Ref<UiText> noticeText;
    Ref<SelectControlMethod> selectControlMethod;
    Ref<AchievementsPopup> achievementsPopup;
    std::string privacyPolicyUrl;
    int volumeStep = 10;
    Color onColor{0.30f, 0.73f, 0.39f, 1};
    Color offColor{0.23f, 0.27f, 0.39f, 1};
    Color loginButtonColor{0.30f, 0.73f, 0.39f, 1};
    Color logoutButtonColor{1.0f, 0.82f, 0.40f, 1};

private:
    GameObject* row(const std::string& uiName) const;
    void bind(const std::string& uiName, std::function<void()> fn);
    void setLabel(const std::string& uiName, const std::string& key, std::vector<std::string> args = {});
    void setSwitch(const std::string& uiName, bool on);
    // Every row shows what is stored (and what the window is).
    void refresh();
    void tell(const std::string& key);

    std::map<std::string, ObjectHandle> rows_;
    std::function<void()> actionAfterHide_;
    bool signedInShown_ = false;
};

}  // namespace zv
