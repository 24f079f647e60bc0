#include "screens/PauseGamePopup.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(PauseGamePopup)

namespace {
void onClick(const ObjectHandle& button, std::function<void()> fn) {
    if (GameObject* o = button.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = std::move(fn);
}
}  // namespace

void PauseGamePopup::load(FieldReader& r) {
    Popup::load(r);
    r.readObject("resumeButton", resumeButton);
    r.readObject("restartButton", restartButton);
    r.readObject("homeButton", homeButton);
}

void PauseGamePopup::awake() {
    onClick(resumeButton, [this] { resume(); });
    onClick(restartButton, [this] { restart(); });
    onClick(homeButton, [this] { home(); });
    gameObject().setActive(false);
}

void PauseGamePopup::onBackButtonHandler() {
    unregisterPopup();
    resume();
}

void PauseGamePopup::resume() {
    AudioManager::oneShot("click");
    // The run hides this screen as it resumes.
    if (RunContext* run = findService<RunContext>()) run->unpauseGame();
    else hide();
}

void PauseGamePopup::restart() {
    AudioManager::oneShot("click");
    if (RunContext* run = findService<RunContext>()) run->restartGame(GameModel::gameMode);
}

void PauseGamePopup::home() {
    AudioManager::oneShot("click");
    if (RunContext* run = findService<RunContext>()) run->restartGame(GameModel::GameMode::Undefined);
}

}  // namespace zv
