#include "dev/AttractModeController.h"

#include "dev/AutoPlayer.h"
#include "menu/MainMenuController.h"
#include "platform/core/Log.h"
#include "platform/core/ScreenJournal.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "platform/ui/UiSystem.h"
#include "run/AttractMode.h"
#include "run/RunContext.h"
#include "screens/PopupRegistry.h"

#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(AttractModeController)

namespace {
constexpr const char* ATTRACT_SCREEN = "attract";
// A pointer that drifts this far (playfield pixels) in a frame is a player's hand, not a jitter.
constexpr float ATTRACT_POINTER_SLACK = 4.0f;
}  // namespace

void AttractModeController::load(FieldReader& r) {
    r.readObject("overlay", overlay);
    r.readObject("hud", hud);
    r.readComponent("menu", menu);
    r.readAtLeast("idleSeconds", idleSeconds, 1.0f);
    r.readAtLeast("restartDelay", restartDelay, 0.0f);
    r.read("skill", skill);
}

void AttractModeController::awake() {
    if (GameObject* o = overlay.get()) o->setActive(false);
}

void AttractModeController::start() {
    RunContext* run = findService<RunContext>();
    if (!run) return;
    // A demonstration run that ends makes way for the next one, after a breath.
    run->events().died.subscribe(handle(), [this](const std::string&) {
        if (!attracting_ || leaving_) return;
        invoke(restartDelay, [this] {
            if (!attracting_ || leaving_) return;
            RunContext* r = findService<RunContext>();
            if (!r) return;
            AttractMode::restartPending = true;
            r->restartGame(GameModel::GameMode::Undefined);
        });
    });
}

bool AttractModeController::menuIsIdle() const {
    const MainMenuController* title = menu.get();
    if (!title || !title->isShown() || !title->inputReceiver()) return false;
    if (auto* popups = findService<PopupRegistry>(); popups && (popups->currentPopup() || popups->currentBackView()))
        return false;
    RunContext* run = findService<RunContext>();
    return run && !run->isGameStarted() && GameModel::isUndefinedGame();
}

bool AttractModeController::inputThisFrame() {
    bool moved = false;
    const Vec2 p = Input::pointerPosition();
    if (pointerKnown_) moved = std::fabs(p.x - lastPointer_.x) > ATTRACT_POINTER_SLACK || std::fabs(p.y - lastPointer_.y) > ATTRACT_POINTER_SLACK;
    lastPointer_ = p;
    pointerKnown_ = true;
    return moved || Input::anyKeyDown() || Input::pointerDown() || Input::pointerHeld() || Input::wheel() != 0 ||
           Input::backPressed() || Input::backReleased() || Input::moveLeftPressed() || Input::moveRightPressed();
}

void AttractModeController::update() {
    const bool input = inputThisFrame();
    if (leaving_) return;
    if (attracting_) {
        if (input) leave();
        return;
    }
    // The scene reloaded for the next demonstration run (the scene's own start is behind us now).
    if (AttractMode::restartPending) {
        AttractMode::restartPending = false;
        if (AttractMode::active) {
            begin();
            return;
        }
    }
    if (input || !menuIsIdle()) {
        idle_ = 0;
        return;
    }
    idle_ += Time::deltaTime();
    if (idle_ >= idleSeconds) begin();
}

void AttractModeController::begin() {
    RunContext* run = findService<RunContext>();
    if (!run) return;
    Settings::store().beginSandbox();
    AttractMode::active = true;
    attracting_ = true;
    idle_ = 0;
    if (GameObject* o = overlay.get()) o->setActive(true);
    // The run's counters and pause button are a player's; the demonstration shows the climb alone.
    if (GameObject* o = hud.get()) o->setActive(false);
    ScreenJournal::record(ATTRACT_SCREEN, true);
    // Enter must not find a menu button focused from before the wait.
    UiSystem::setFocus(nullptr, false);
    if (!gameObject().getComponent<AutoPlayer>()) gameObject().addComponent<AutoPlayer>()->skill = skill;
    Log::info("attract: the menu was idle; a demonstration run plays behind it");
    run->startGame(GameModel::GameMode::Normal);
}

void AttractModeController::leave() {
    leaving_ = true;
    AttractMode::restartPending = false;
    if (GameObject* o = overlay.get()) o->setActive(false);
    ScreenJournal::record(ATTRACT_SCREEN, false);
    Log::info("attract: input; back to the menu");
    // The menu as it stood: the scene reloads at once on it; the old scene's keys wait for the flag,
    // which, with the sandbox, ends as this scene goes.
    GameModel::gameMode = GameModel::GameMode::Undefined;
    App::loadScene("game");
}

void AttractModeController::onApplicationPause(bool paused) {
    if (paused && attracting_ && !leaving_) leave();
}

void AttractModeController::onDestroy() {
    // Going on to the next demonstration run keeps the sandbox; anything else ends it here, before the
    // next scene reads the store.
    if (AttractMode::restartPending && attracting_ && !leaving_) return;
    if (!AttractMode::active) return;
    AttractMode::active = false;
    AttractMode::restartPending = false;
    Settings::store().endSandbox();
    if (GameModel::gameMode != GameModel::GameMode::Undefined && attracting_) GameModel::gameMode = GameModel::GameMode::Undefined;
}

}  // namespace zv
