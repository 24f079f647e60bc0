/*
 * Turns the player's input into moves and hands them to the RunContext. Each handleInput() call
 * first carries out at most one buffered move, if the square can take it, then looks for new ones:
 * from the one switch when that option is on, otherwise from the move keys and the pointer, read
 * as swipes or taps by mode. setInputReceiver() gates this: without control handleInput() returns
 * at once, and the buffer and the switch press in progress are dropped.
 */
#include "input/InputController.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/core/Time.h"
#include "platform/ui/UiSystem.h"
#include "platform/scene/Scene.h"
#include "hud/Hand.h"
#include "progress/Prefs.h"
#include "accessibility/AccessibilityOptions.h"
#include "run/RunContext.h"
#include "square/SquareController.h"

namespace zv {

ZV_REGISTER_COMPONENT(InputController)



void InputController::load(FieldReader& r) {
    r.read("inputBufferSize", inputBufferSize);
    r.readObject("tapControllers", tapControllers);
    r.read("maxSwipeTime", maxSwipeTime);
    r.read("minSwipeDist", minSwipeDist);
    r.read("longPressSeconds", longPressSeconds);
}

void InputController::awake() {
    gameObject().scene().addService(*this);
    int stored = Prefs::loadInputMode();
    // Any stored number but 1 means Swipe. setInputMode() saves the mode again, so an unknown
    // number is replaced by 0.
    setInputMode(stored == 1 ? InputMode::Tap : InputMode::Swipe);
}


void InputController::setInputMode(InputMode mode) {
    inputMode_ = mode;
    updateTapButtons();
    Prefs::saveInputMode(static_cast<int>(mode));
    if (auto* run = findService<RunContext>()) run->inputModeChanged();
}

void InputController::setInputReceiver(bool receiver) {
    isInputReceiver_ = receiver;
    updateTapButtons();
    if (!receiver) {
        inputBuffer.clear();
        // A press held across a death or a boost is not a jump when it lets go.
        switchHeldSince_ = -1;
        pointerSwitch_ = false;
    }
}

void InputController::updateTapButtons() {
    if (GameObject* o = tapControllers.get()) o->setActive(isTapMode() && isInputReceiver_);
}

// 1 is right, any other value left. The size is not checked here, so the limit holds only if the
// caller asks isBufferFull() first.
void InputController::addToBuffer(int32_t input) { inputBuffer.push_back(input == 1 ? 1 : 0); }

// Does not look at control or mode itself; handleInput() and onLeftClick() do that before calling.
// Without a run the move is lost.
void InputController::moveLeft() {
    if (auto* run = findService<RunContext>()) run->moveLeft();
}
void InputController::moveRight() {
    if (auto* run = findService<RunContext>()) run->moveRight();
}

void InputController::onLeftClick() {
    if (isInputReceiver_ && isTapMode()) moveLeft();
}
void InputController::onRightClick() {
    if (isInputReceiver_ && isTapMode()) moveRight();
}

void InputController::handleInput() {
    if (!isInputReceiver_) return;
    RunContext* game = findService<RunContext>();
    // A buffered move leaves the buffer only when it is carried out, so moves keep their order.
    if (!inputBuffer.empty() && game) {
        SquareController* sq = game->getSquare();
        if (sq && sq->canMove()) {
            int32_t m = inputBuffer.front();
            inputBuffer.pop_front();
            if (m == 1) game->moveRight();
            else game->moveLeft();
        }
    }
    // The arrows, A and D are switches in this play, so returning here keeps them from also
    // jumping to their own side.
    if (AccessibilityOptions::current().oneSwitch()) {
        handleOneSwitch();
        return;
    }
    if (Input::moveLeftPressed()) moveLeft();
    if (Input::moveRightPressed()) moveRight();
    if (isSwipeMode()) detectSwipe();
    else detectTap();
}

namespace {
// The keys that jump in one-switch play: every key a player might take for "the" button.
constexpr Key ONE_SWITCH_KEYS[] = {Key::Space, Key::Enter, Key::Left, Key::Right, Key::A, Key::D};
}  // namespace

// A press that the interface or the backpack took is not a move.
static bool pointerTakenElsewhere() {
    Hand* hand = findService<Hand>();
    return UiSystem::pointerCaptured() || (hand && hand->pointerOnSlot());
}

void InputController::releaseSwitch() {
    // A short press jumps as it lets go; a long one has turned the direction already.
    if (!switchTurned_) {
        if (oneSwitchRight_) moveRight();
        else moveLeft();
    }
    switchHeldSince_ = -1;
    pointerSwitch_ = false;
}

void InputController::handleOneSwitch() {
    const double now = Time::time();
    // The second switch turns at once, without a jump.
    if (Input::keyDown(Key::Down) || Input::keyDown(Key::S) || Input::keyDown(Key::C) || Input::secondaryDown())
        turnOneSwitch();
    const bool keysToInterface = UiSystem::keysCaptured();
    bool pressed = false, released = false;
    for (Key k : ONE_SWITCH_KEYS) {
        // While the interface has the keys, Space and Enter do not count as the switch; the
        // arrows, A and D still do.
        if ((k == Key::Space || k == Key::Enter) && keysToInterface) continue;
        pressed = pressed || Input::keyDown(k);
        released = released || Input::keyUp(k);
    }
    if (Input::pointerDown() && !pointerTakenElsewhere()) {
        pressed = true;
        pointerSwitch_ = true;
    }
    // Without the flag, lifting a pointer that had pressed a button would end a press held on a
    // key.
    if (Input::pointerUp() && pointerSwitch_) released = true;
    if (virtualSwitch_ && !virtualSwitchWas_) pressed = true;
    if (!virtualSwitch_ && virtualSwitchWas_) released = true;
    virtualSwitchWas_ = virtualSwitch_;

    // Another switch going down during a press does not restart its clock.
    if (pressed && switchHeldSince_ < 0) {
        switchHeldSince_ = now;
        switchTurned_ = false;
    }
    if (switchHeldSince_ < 0) return;
    // Tested before the release: with longPressSeconds 0.5, a press begun at 10.0 and let go at
    // 10.4 jumps, while one let go at 10.5 turns and does not jump.
    if (!switchTurned_ && now - switchHeldSince_ >= longPressSeconds) {
        turnOneSwitch();
        switchTurned_ = true;
    }
    if (released) releaseSwitch();
}

void InputController::detectTap() {
    // The two tap buttons are the playfield's halves.
    if (!Input::pointerDown() || pointerTakenElsewhere()) return;
    // On a screen 1080 wide, x = 539 is left and 540 is right.
    if (Input::pointerPosition().x < Screen::width() * 0.5f) onLeftClick();
    else onRightClick();
}

void InputController::detectSwipe() {
    double now = Time::time();
    if (Input::pointerDown()) {
        if (pointerTakenElsewhere()) return;
        startSwipeTime = now;
        startSwipePosition = Input::pointerPosition();
        return;
    }
    // A start time of 0 means no swipe is open. The frame of the lift is still measured, so a
    // quick flick is not lost.
    if (!(Input::pointerHeld() || Input::pointerUp()) || startSwipeTime == 0) return;
    if (now - startSwipeTime > maxSwipeTime) return;
    Vec2 p = Input::pointerPosition();
    // The length counts height too, but only dx picks the side: 30 right and 30 up is about 42,
    // enough for 40, and moves right. A purely vertical swipe uses up the touch without a move.
    if ((p - startSwipePosition).length() < minSwipeDist) return;
    startSwipeTime = 0;  // one swipe per touch
    float dx = p.x - startSwipePosition.x;
    if (dx > 0) moveRight();
    else if (dx < 0) moveLeft();
}

}  // namespace zv
