/*
 * Keeps the settings button in step with the screens and opens or closes the settings pop-up.
 * Every update compares belongsOnScreen with shown_ and calls show or hide on a difference; the O
 * key is looked at after that, so it acts on this frame's state. The same update watches the
 * window and stores a changed full-screen state.
 */
#include "settings/SettingsController.h"

#include "audio/AudioManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "progress/Prefs.h"
#include "platform/ui/UiButton.h"
#include "screens/MainMenuScreen.h"
#include "screens/PauseGamePopup.h"
#include "screens/PopupRegistry.h"
#include "settings/SettingsViewController.h"

namespace zv {

ZV_REGISTER_COMPONENT(SettingsController)

void SettingsController::load(FieldReader& r) {
    r.readObject("button", button);
    r.readComponent("settingsViewController", settingsViewController);
    r.readComponent("pausePopup", pausePopup);
    r.readComponent("mainMenu", mainMenu);
}

void SettingsController::awake() {
    if (GameObject* o = button.get()) {
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] {
            // The object can still be pressed through its own callback, so the panel's state
            // decides whether a press counts.
            if (shown_) open();
        };
        // Matches shown_, which starts false; the first update shows the button if it belongs
        // there.
        o->setActive(false);
    }
    // Taken as the starting point, so that the first update does not store a change that did not
    // happen.
    fullScreenSeen_ = App::isFullScreen();
}

bool SettingsController::belongsOnScreen() {
    auto* popups = findService<PopupRegistry>();
    Popup* top = popups ? popups->currentPopup() : nullptr;
    // While the pause screen is shown it alone decides, and the menu is not asked. With the
    // settings stacked on it the top is another pop-up, so the answer is false.
    if (PauseGamePopup* pause = pausePopup.get(); pause && pause->isShown()) return top == pause;
    MainMenuScreen* menu = mainMenu.get();
    return menu && menu->isShown() && !top && !(popups && popups->currentBackView());
}

void SettingsController::update() {
    if (!App::isHeadless() && App::isFullScreen() != fullScreenSeen_) {
        // There are two states, so a difference means that the flipped value is the window's
        // present one.
        fullScreenSeen_ = !fullScreenSeen_;
        Prefs::saveFullScreen(fullScreenSeen_);
    }
    const bool belongs = belongsOnScreen();
    if (belongs != shown_) belongs ? show() : hide();
    if (!Input::keyDown(Key::O)) return;
    SettingsViewController* view = settingsViewController.get();
    auto* popups = findService<PopupRegistry>();
    // One press does one thing: open sets shown_ to false, but the else keeps that same press from
    // closing the view again.
    if (shown_) open();
    else if (view && view->isShown() && popups && popups->currentPopup() == view) view->hide();
}

void SettingsController::show() {
    shown_ = true;
    if (GameObject* o = button.get()) o->setActive(true);
}

void SettingsController::hide() {
    shown_ = false;
    if (GameObject* o = button.get()) o->setActive(false);
}

void SettingsController::open() {
    SettingsViewController* view = settingsViewController.get();
    if (!view || view->isShown()) return;
    AudioManager::oneShot("click");
    // Over the pause screen the settings stack on it: the run stays paused, and when they go the pause
    // screen answers again, as it was.
    view->show();
    // Done at once; otherwise the button would stay until the next update sees the pop-up on top.
    hide();
}

void SettingsController::close() {
    AudioManager::oneShot("click");
    if (SettingsViewController* view = settingsViewController.get()) view->hide();
}

}  // namespace zv
