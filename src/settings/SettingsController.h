#pragma once
// The corner panel: the settings button, on the main menu and on the pause screen (and nowhere else: it
// goes while another screen or pop-up is over them). The button, the O key or a gamepad's Start open the
// settings pop-up over what is there; on the pause screen the run stays paused below it, and closing
// the settings comes back to the pause screen. O (Start) on the open settings closes them.
//
// In a window it also keeps "desktop_full_screen" with the window's state, whoever changed it (F11 or
// Alt+Enter too), so that the next start opens the window as it was left.

#include "platform/scene/Handle.h"
#include "platform/scene/Component.h"

namespace zv {

class MainMenuScreen;
class PauseGamePopup;
class SettingsViewController;

class SettingsController : public Component {
    ZV_COMPONENT(SettingsController)
public:
    // Fields: button (the settings button's object), settingsViewController, pausePopup, mainMenu.
    void load(FieldReader& r) override;
    void awake() override;
    // The panel follows what is on screen, and answers its key.
    void update() override;

    void show();
    void hide();
    bool isShown() const { return shown_; }
    // Opens the settings over the main menu or the pause screen.
    void open();
    // The settings, opened from here, have gone.
    void close();

    ObjectHandle button;
    Ref<SettingsViewController> settingsViewController;
    Ref<PauseGamePopup> pausePopup;
    Ref<MainMenuScreen> mainMenu;

private:
    // Where the panel belongs now: the menu with nothing over it, or the pause screen on top.
    bool belongsOnScreen();

    bool shown_ = false;
    bool fullScreenSeen_ = false;
};

}  // namespace zv
