#include "screens/TitleController.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "platform/services/Localisation.h"
#include "run/RunContext.h"
#include "run/InputController.h"

namespace zv {

ZV_REGISTER_COMPONENT(TitleController)

namespace {
struct ModeEntry {
    const char* textKey;
    GameModel::GameMode mode;
    float y;
};
constexpr ModeEntry MODES[] = {
    {"MODE_NORMAL_TEXT", GameModel::GameMode::Normal, 1000},
    {"MODE_HARD_TEXT", GameModel::GameMode::Hard, 1180},
    {"MODE_TIME_ATTACK_TEXT", GameModel::GameMode::TimeAttack, 1360},
};
constexpr float BUTTON_W = 720, BUTTON_H = 140;
Gui::Rect buttonRect(float y) { return {(Gui::CANVAS_WIDTH - BUTTON_W) / 2, y - BUTTON_H / 2, BUTTON_W, BUTTON_H}; }
}  // namespace

void TitleController::show() { shown_ = true; }
void TitleController::hide() { shown_ = false; }

void TitleController::choose(int index) {
    if (!findService<RunContext>()) return;
    hide();
    findService<RunContext>()->startGame(MODES[index].mode);
}

void TitleController::switchControls() {
    if (InputController* in = findService<InputController>())
        in->setInputMode(in->isTapMode() ? InputController::InputMode::Swipe : InputController::InputMode::Tap);
}

void TitleController::update() {
    if (!shown_) return;
    const Key keys[] = {Key::Num1, Key::Num2, Key::Num3};
    for (int k = 0; k < 3; k++)
        if (Input::keyDown(keys[k])) {
            choose(k);
            return;
        }
    if (Input::keyDown(Key::Enter) || Input::keyDown(Key::Space)) {
        choose(0);
        return;
    }
    if (Input::keyDown(Key::Tab)) switchControls();
    if (Input::pointerUp()) {
        Vec2 p = Gui::screenToCanvas(Input::pointerPosition());
        for (int k = 0; k < 3; k++)
            if (buttonRect(MODES[k].y).contains(p)) {
                choose(k);
                return;
            }
        if (p.y > 1500 && p.y < 1640) switchControls();
    }
}

void TitleController::onGUI() {
    if (!shown_) return;
    const Color ink{0.97f, 0.96f, 0.9f, 1};
    Gui::fillScreen(Color{0, 0, 0, 0.25f}, 10);
    Gui::text("ZORVANE", {Gui::CANVAS_WIDTH / 2, 520}, 170, ink, Gui::Align::Center, true, 11);
    Gui::text(Localisation::get("TITLE_TAGLINE_TEXT"), {Gui::CANVAS_WIDTH / 2, 660}, 48, ink.withAlpha(0.85f),
              Gui::Align::Center, true, 11);
    for (int k = 0; k < 3; k++) {
        Gui::Rect r = buttonRect(MODES[k].y);
        Gui::fillRect(r, Color{0, 0, 0, 0.35f}, 11);
        Gui::text(std::to_string(k + 1) + "  " + Localisation::get(MODES[k].textKey), {Gui::CANVAS_WIDTH / 2, MODES[k].y},
                  64, ink, Gui::Align::Center, false, 12);
    }
    InputController* inputController = findService<InputController>();
    bool tap = inputController && inputController->isTapMode();
    Gui::text(Localisation::get(tap ? "CONTROLS_TAP_TEXT" : "CONTROLS_SWIPE_TEXT"), {Gui::CANVAS_WIDTH / 2, 1570}, 44,
              ink.withAlpha(0.9f), Gui::Align::Center, true, 11);
    Gui::text(Localisation::get("KEYS_HINT_TEXT"), {Gui::CANVAS_WIDTH / 2, 1660}, 38, ink.withAlpha(0.7f),
              Gui::Align::Center, true, 11);
}

}  // namespace zv
