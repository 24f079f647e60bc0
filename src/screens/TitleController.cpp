/*
 * Runs the title: its buttons and its keys lead to the same few private methods, which start a
 * run, switch the controls or open another screen. shown_ is the state they share; show and hide
 * set it together with the object's active flag, and most actions do nothing while it is false.
 * update also remembers from frame to frame whether the keyboard focus was showing on the title,
 * because that decides who gets Enter.
 */
#include "screens/TitleController.h"

#include "audio/AudioManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "run/RunContext.h"
#include "input/InputController.h"
#include "screens/GameMenuController.h"
#include "screens/PopupRegistry.h"
#include "screens/AchievementsPopup.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(TitleController)

namespace {
struct ModeEntry {
    const char* textKey;
    GameModel::GameMode mode;
};
// One index ties everything together: entry k belongs to child k of the modes object, to number
// key k + 1 and to the number in its label. A new mode needs its entry here, a higher MODE_COUNT,
// a button in the same place and a key in update's list.
constexpr ModeEntry MODES[] = {
    {"MODE_NORMAL_TEXT", GameModel::GameMode::Normal},
    {"MODE_HARD_TEXT", GameModel::GameMode::Hard},
    {"MODE_TIME_ATTACK_TEXT", GameModel::GameMode::TimeAttack},
};
constexpr int MODE_COUNT = 3;

// Null when the modes object is gone or has too few children, and callers then skip that mode.
// Only the upper end is checked, so index must not be negative.
GameObject* modeButton(const ObjectHandle& modes, int index) {
    GameObject* m = modes.get();
    if (!m || index >= static_cast<int>(m->children().size())) return nullptr;
    return m->children()[static_cast<size_t>(index)];
}
}  // namespace

void TitleController::load(FieldReader& r) {
    r.readObject("modes", modes);
    r.readObject("controls", controls);
    r.readObject("skills", skills);
    r.readObject("achievements", achievements);
    r.readComponent("achievementsPopup", achievementsPopup);
    r.readObject("customise", customise);
}

void TitleController::awake() {
    // k is captured by value, so each button keeps its own index after the loop ends.
    for (int k = 0; k < MODE_COUNT; k++)
        if (GameObject* o = modeButton(modes, k))
            if (auto* b = o->getComponent<UiButton>()) b->onClick = [this, k] { choose(k); };
    if (GameObject* o = controls.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { switchControls(); };
    if (GameObject* o = skills.get())
        if (auto* b = o->getComponent<UiButton>())
            b->onClick = [this] {
                if (!shown_) return;
                AudioManager::oneShot("click");
                if (auto* menu = findService<GameMenuController>()) menu->showSkills();
            };
    if (GameObject* o = achievements.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { openAchievements(); };
    if (GameObject* o = customise.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { openCustomise(); };
    // Follows shown_ instead of plainly hiding, so a show() that came before awake is not undone.
    gameObject().setActive(shown_);
}

void TitleController::show() {
    shown_ = true;
    ScreenJournal::record("title", true);
    refreshTexts();
    gameObject().setActive(true);
    // Sampled after setActive, since focusOnTitle ignores buttons that are not active. The first
    // update then starts from the true state.
    focusShownBefore_ = focusOnTitle();
}

void TitleController::hide() {
    // Journaled only when the title was open, so a second hide() adds no second closing entry.
    if (shown_) ScreenJournal::record("title", false);
    shown_ = false;
    gameObject().setActive(false);
}

void TitleController::choose(int index) {
    // The run is looked up before hide(): without one the title stays, instead of leaving an empty
    // screen.
    if (!shown_ || !findService<RunContext>()) return;
    hide();
    findService<RunContext>()->startGame(MODES[index].mode);
}

void TitleController::switchControls() {
    if (InputController* in = findService<InputController>())
        in->setInputMode(in->isTapMode() ? InputController::InputMode::Swipe : InputController::InputMode::Tap);
    // Shows the new control method at once; a click can come outside update.
    refreshTexts();
}

void TitleController::openAchievements() {
    AchievementsPopup* popup = achievementsPopup.get();
    if (!shown_ || !popup || popup->isShown()) return;
    AudioManager::oneShot("click");
    popup->show();
}

void TitleController::openCustomise() {
    if (!shown_) return;
    if (GameMenuController* menu = findService<GameMenuController>()) menu->showCharacterCustomization();
}

void TitleController::refreshTexts() {
    // The label carries the key that starts the mode: k = 0 gives "1", two spaces and the mode's
    // name.
    for (int k = 0; k < MODE_COUNT; k++)
        if (GameObject* o = modeButton(modes, k))
            if (auto* t = o->getComponentInChildren<UiText>(true))
                t->setText(std::to_string(k + 1) + "  " + Localisation::get(MODES[k].textKey));
    InputController* inputController = findService<InputController>();
    bool tap = inputController && inputController->isTapMode();
    if (GameObject* o = controls.get())
        if (auto* t = o->getComponentInChildren<UiText>(true))
            t->setText(Localisation::get(tap ? "CONTROLS_TAP_TEXT" : "CONTROLS_SWIPE_TEXT"));
}

// The focus must exist, be visible and sit on an active button, and a walk up the parents must
// reach this object. Focus on a button elsewhere, such as in a pop-up outside this object, does
// not count.
bool TitleController::focusOnTitle() const {
    UiButton* b = UiSystem::focused();
    if (!b || !UiSystem::focusVisible() || !b->gameObject().activeInHierarchy()) return false;
    for (const GameObject* o = &b->gameObject(); o; o = o->parent())
        if (o == &gameObject()) return true;
    return false;
}

void TitleController::update() {
    if (!shown_) return;
    // Enter, Space and Tab keep their meaning here unless the player moved the focus onto a button
    // first; the focus those keys would show on their own is taken back.
    const bool focused = focusShownBefore_;
    // Updated before the pop-up checks below can return, so it stays current while a pop-up has
    // the keys.
    focusShownBefore_ = focusOnTitle();
    // The keys belong to a pop-up over the title (the quit question, the achievements screen).
    if (auto* popups = findService<PopupRegistry>(); popups && popups->currentPopup()) return;
    if (AchievementsPopup* popup = achievementsPopup.get(); popup && popup->isShown()) return;
    const bool enter = Input::keyDown(Key::Enter) || Input::keyDown(Key::Space);
    // Example: Enter is pressed with no focus showing, and the focus appears on a title button in
    // that same frame. focused is still false, so the focus is removed here and Enter goes on to
    // start the first mode. Had Down shown the focus a frame earlier, focused would be true and
    // Enter would be left to the button.
    if (!focused && focusShownBefore_ && (enter || Input::keyDown(Key::Tab))) {
        UiSystem::setFocus(nullptr, false);
        focusShownBefore_ = false;
    }
    if (Input::keyDown(Key::Num4)) {
        openAchievements();
        return;
    }
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int k = 0; k < MODE_COUNT; k++)
        if (Input::keyDown(keys[k])) {
            choose(k);
            // choose has hidden the title, so nothing further runs this frame. With two number
            // keys down at once, the lower one wins.
            return;
        }
    if (enter && !focused) {
        choose(0);
        return;
    }
    if (Input::keyDown(Key::C)) {
        openCustomise();
        return;
    }
    if (Input::keyDown(Key::Tab)) switchControls();
    // Repeated every frame, so a language or control change made elsewhere shows up without a
    // notification.
    refreshTexts();
}

}  // namespace zv
