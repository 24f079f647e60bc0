#include "screens/TitleController.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Localisation.h"
#include "platform/core/ScreenJournal.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "run/RunContext.h"
#include "input/InputController.h"
#include "screens/GameMenuController.h"

#include <string>

namespace zv {

ZV_REGISTER_COMPONENT(TitleController)

namespace {
struct ModeEntry {
    const char* textKey;
    GameModel::GameMode mode;
};
constexpr ModeEntry MODES[] = {
    {"MODE_NORMAL_TEXT", GameModel::GameMode::Normal},
    {"MODE_HARD_TEXT", GameModel::GameMode::Hard},
    {"MODE_TIME_ATTACK_TEXT", GameModel::GameMode::TimeAttack},
};
constexpr int MODE_COUNT = 3;

GameObject* modeButton(const ObjectHandle& modes, int index) {
    GameObject* m = modes.get();
    if (!m || index >= static_cast<int>(m->children().size())) return nullptr;
    return m->children()[static_cast<size_t>(index)];
}
}  // namespace

void TitleController::load(FieldReader& r) {
    r.readObject("modes", modes);
    r.readObject("controls", controls);
    r.readObject("customise", customise);
}

void TitleController::awake() {
    for (int k = 0; k < MODE_COUNT; k++)
        if (GameObject* o = modeButton(modes, k))
            if (auto* b = o->getComponent<UiButton>()) b->onClick = [this, k] { choose(k); };
    if (GameObject* o = controls.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { switchControls(); };
    if (GameObject* o = customise.get())
        if (auto* b = o->getComponent<UiButton>()) b->onClick = [this] { openCustomise(); };
    gameObject().setActive(shown_);
}

void TitleController::show() {
    shown_ = true;
    ScreenJournal::record("title", true);
    refreshTexts();
    gameObject().setActive(true);
}

void TitleController::hide() {
    if (shown_) ScreenJournal::record("title", false);
    shown_ = false;
    gameObject().setActive(false);
}

void TitleController::choose(int index) {
    if (!shown_ || !findService<RunContext>()) return;
    hide();
    findService<RunContext>()->startGame(MODES[index].mode);
}

void TitleController::switchControls() {
    if (InputController* in = findService<InputController>())
        in->setInputMode(in->isTapMode() ? InputController::InputMode::Swipe : InputController::InputMode::Tap);
    refreshTexts();
}

void TitleController::openCustomise() {
    if (!shown_) return;
    if (GameMenuController* menu = findService<GameMenuController>()) menu->showCharacterCustomization();
}

void TitleController::refreshTexts() {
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

void TitleController::update() {
    if (!shown_) return;
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int k = 0; k < MODE_COUNT; k++)
        if (Input::keyDown(keys[k])) {
            choose(k);
            return;
        }
    if (Input::keyDown(Key::Enter) || Input::keyDown(Key::Space)) {
        choose(0);
        return;
    }
    if (Input::keyDown(Key::C)) {
        openCustomise();
        return;
    }
    if (Input::keyDown(Key::Tab)) switchControls();
    refreshTexts();
}

}  // namespace zv
