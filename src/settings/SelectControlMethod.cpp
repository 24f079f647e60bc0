/*
 * Asks for tap or swipe control and passes the answer to the InputController. showCaption may
 * pause the run and notes that in heldRun_, and onHideHandler uses the note to resume it. The
 * buttons and the back key all end in setControlMethod, so there is one way of closing.
 */
#include "settings/SelectControlMethod.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiImage.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(SelectControlMethod)

void SelectControlMethod::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("settingsCaption", settingsCaption);
    r.readObject("tapButton", tapButton);
    r.readObject("swipeButton", swipeButton);
    r.read("currentColor", currentColor);
    r.read("otherColor", otherColor);
}

void SelectControlMethod::awake() {
    gameObject().scene().addService(*this);
    onButtonClick(tapButton, [this] { setTapControlMethod(); });
    onButtonClick(swipeButton, [this] { setSwipeControlMethod(); });
    gameObject().setActive(false);
}

void SelectControlMethod::showCaption(bool show) {
    // A second call while open must stop here: it would find the run already paused, set heldRun_
    // to false, and the run would not be resumed on closing.
    if (isShown()) return;
    if (GameObject* caption = settingsCaption.get()) caption->setActive(show);
    // Only the run's own question holds the run: from the settings the run is either absent (the menu)
    // or already paused under the pause screen, and letting it go here would resume it under that screen.
    RunContext* run = findService<RunContext>();
    // With the caption over a running game this is true. It is false without the caption, without
    // a run, and for a run that is paused or over, and then closing leaves the run alone.
    heldRun_ = show && run && !run->isGamePaused() && !run->isGameOver();
    if (heldRun_) run->pauseGameUnderPopup();
    // The method in use is where the focus starts: Enter keeps it.
    InputController* input = findService<InputController>();
    // Without an InputController swipe counts as the method in use, as in markCurrent and
    // onBackButtonHandler.
    defaultButton = input && input->isTapMode() ? tapButton : swipeButton;
    markCurrent();
    AudioManager::oneShot("woosh");
    Popup::show();
}

void SelectControlMethod::markCurrent() {
    InputController* input = findService<InputController>();
    const bool tap = input && input->isTapMode();
    auto paint = [](const ObjectHandle& button, Color c) {
        if (GameObject* o = button.get())
            if (auto* image = o->getComponent<UiImage>()) image->color = c;
    };
    paint(tapButton, tap ? currentColor : otherColor);
    paint(swipeButton, tap ? otherColor : currentColor);
}

void SelectControlMethod::setControlMethod(InputController::InputMode mode) {
    // A second press while the chooser is closing is dropped, so the first answer stands.
    if (!isShown()) return;
    AudioManager::oneShot("click");
    unregisterPopup();
    if (InputController* input = findService<InputController>()) input->setInputMode(mode);
    hide();
}

void SelectControlMethod::onBackButtonHandler() {
    InputController* input = findService<InputController>();
    setControlMethod(input ? input->inputMode() : InputController::InputMode::Swipe);
}

void SelectControlMethod::onHideHandler() {
    if (heldRun_) {
        // Cleared before the run resumes, so one pause is answered by one resume.
        heldRun_ = false;
        if (RunContext* run = findService<RunContext>()) run->unpauseGame();
    }
    Popup::onHideHandler();
}

}  // namespace zv
