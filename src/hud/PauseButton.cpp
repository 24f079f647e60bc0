/*
 * Connects the button's click to pausing the run and the run's events to the button's visibility.
 * awake() installs the click handler, and start() sets the first visibility from the run's present
 * state before subscribing to later changes.
 */
#include "hud/PauseButton.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "run/RunContext.h"

namespace zv {

ZV_REGISTER_COMPONENT(PauseButton)

void PauseButton::load(FieldReader& r) { r.readObject("button", button); }

void PauseButton::awake() {
    GameObject* o = button.get();
    if (auto* b = o ? o->getComponent<UiButton>() : nullptr)
        b->onClick = [] {
            // The run is looked up at each click, not when the handler is installed, since awake()
            // may come before the run exists.
            RunContext* run = findService<RunContext>();
            // The check precedes the sound, so an ignored press is silent.
            if (!run || run->isGameOver() || run->isGamePaused()) return;
            AudioManager::oneShot("click");
            run->pauseGame();
        };
}

void PauseButton::start() {
    RunContext* run = findService<RunContext>();
    // A run started by a reload in a mode began before this listened.
    setShown(run && !GameModel::isUndefinedGame() && !run->isGameOver());
    if (!run) return;
    RunEvents& events = run->events();
    events.runStarted.subscribe(handle(), [this](GameModel::GameMode) { setShown(true); });
    events.died.subscribe(handle(), [this](const std::string&) { setShown(false); });
    events.revived.subscribe(handle(), [this] { setShown(true); });
}

void PauseButton::setShown(bool shown) {
    if (GameObject* o = button.get()) o->setActive(shown);
}

}  // namespace zv
