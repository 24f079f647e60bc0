#include "screens/Popup.h"

#include "audio/AudioManager.h"
#include "platform/core/ScreenJournal.h"
#include "platform/input/Input.h"
#include "platform/scene/FieldReader.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Services.h"
#include "platform/ui/UiCanvas.h"
#include "run/RunContext.h"
#include "screens/PopupRegistry.h"

namespace zv {

void Popup::load(FieldReader& r) { r.readObject("defaultButton", defaultButton); }

void Popup::onDestroy() { setShown(false); }

void Popup::registerPopup() {
    if (auto* registry = findService<PopupRegistry>()) registry->registerPopup(*this);
}

void Popup::unregisterPopup() {
    if (auto* registry = findService<PopupRegistry>()) registry->unregisterPopup(*this);
}

std::string Popup::screenName() const {
    if (const auto* canvas = gameObject().getComponentInParent<UiCanvas>(); canvas && !canvas->screen.empty())
        return canvas->screen;
    return gameObject().name();
}

void Popup::onButtonClick(const ObjectHandle& button, std::function<void()> fn) {
    if (GameObject* o = button.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = std::move(fn);
}

void Popup::leaveTo(GameModel::GameMode mode) {
    if (leaving_ || !isShown()) return;
    leaving_ = true;
    AudioManager::oneShot("click");
    if (RunContext* run = findService<RunContext>()) run->restartGame(mode);
    else hide();
}

void Popup::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    ScreenJournal::record(screenName(), shown);
}

void Popup::show() {
    gameObject().setActive(true);
    // A quick fade in, so a pop-up arrives rather than appears; it answers input from the first frame.
    if (auto* group = gameObject().getComponent<UiGroup>(); group && !shown_) {
        group->setColor({1, 1, 1, 0});
        group->fade(1, SHOW_SECONDS);
    }
    setShown(true);
    registerPopup();
    // A player on the keyboard or a gamepad sees where Enter or A goes; one with the mouse sees no outline
    // until a key is used.
    if (GameObject* o = defaultButton.get())
        if (auto* b = o->getComponent<UiButton>()) UiSystem::setFocus(b, !Input::pointerLastUsed());
}

void Popup::hide() {
    const bool wasShown = shown_;
    unregisterPopup();
    setShown(false);
    gameObject().setActive(false);
    if (wasShown) onHideHandler();
}

}  // namespace zv
