/*
 * Connects the pause screen's buttons to the run. Resuming goes through RunContext, while restart
 * and home both go through leaveTo and differ only in the mode they pass.
 */
#include "screens/PauseGamePopup.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(PauseGamePopup)

void PauseGamePopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("resumeButton", resumeButton);
    r.readObject("restartButton", restartButton);
    r.readObject("homeButton", homeButton);
}

void PauseGamePopup::awake() {
    onButtonClick(resumeButton, [this] { resume(); });
    onButtonClick(restartButton, [this] { restart(); });
    onButtonClick(homeButton, [this] { home(); });
    gameObject().setActive(false);
}

void PauseGamePopup::onBackButtonHandler() {
    // The screen leaves the registry first, then takes the same path as the resume button, click
    // included.
    unregisterPopup();
    resume();
}

// With no RunContext to hide the screen, it hides itself.
void PauseGamePopup::resume() {
    AudioManager::oneShot("click");
    // The run hides this screen as it resumes.
    if (RunContext* run = findService<RunContext>()) run->unpauseGame();
    else hide();
}

// Passes the mode of the standing run, so the next one is played in the same mode.
void PauseGamePopup::restart() { leaveTo(GameModel::gameMode); }

void PauseGamePopup::home() { leaveTo(GameModel::GameMode::Undefined); }

}  // namespace zv
