/*
 * Gathers keys, taps, swipes and buffered moves into the run's moveLeft() and moveRight().
 * handleInput() is the per-frame entry: it does nothing without control, then tries one buffered
 * move, then the keys, then the pointer by the current mode. The control flag and the mode
 * together also decide whether the tap buttons' object is active, so both setters refresh it.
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
#include "run/RunContext.h"
#include "square/SquareController.h"

namespace zv {

ZV_REGISTER_COMPONENT(InputController)



void InputController::load(FieldReader& r) {
    r.read("inputBufferSize", inputBufferSize);
    r.readObject("tapControllers", tapControllers);
    r.read("maxSwipeTime", maxSwipeTime);
    r.read("minSwipeDist", minSwipeDist);
}

void InputController::awake() {
    gameObject().scene().addService(*this);
    int stored = Prefs::loadInputMode();
    // Any stored value other than 1 selects Swipe, and setInputMode() writes the result back to
    // Prefs.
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
    // Moves asked for before control was taken must not be carried out once it is given back.
    if (!receiver) inputBuffer.clear();
}

void InputController::updateTapButtons() {
    if (GameObject* o = tapControllers.get()) o->setActive(isTapMode() && isInputReceiver_);
}

// Anything but 1 is stored as 0, a move to the left. The size is not checked here: a caller that
// wants the limit kept asks isBufferFull() first.
void InputController::addToBuffer(int32_t input) { inputBuffer.push_back(input == 1 ? 1 : 0); }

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
        // At most one buffered move is carried out per frame; while the square cannot move the
        // buffer is left as it is.
        if (sq && sq->canMove()) {
            int32_t m = inputBuffer.front();
            inputBuffer.pop_front();
            if (m == 1) game->moveRight();
            else game->moveLeft();
        }
    }
    if (Input::moveLeftPressed()) moveLeft();
    if (Input::moveRightPressed()) moveRight();
    if (isSwipeMode()) detectSwipe();
    else detectTap();
}

// A press that the interface or the backpack took is not a move.
static bool pointerTakenElsewhere() {
    Hand* hand = findService<Hand>();
    return UiSystem::pointerCaptured() || (hand && hand->pointerOnSlot());
}

void InputController::detectTap() {
    // The two tap buttons are the playfield's halves.
    if (!Input::pointerDown() || pointerTakenElsewhere()) return;
    // On a screen 1080 wide, x 539 is a left tap and x 540 a right one.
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
    // A startSwipeTime of 0 means no swipe is waiting. The release frame is let through too, so a
    // quick flick that covers its distance only as the finger lifts still counts.
    if (!(Input::pointerHeld() || Input::pointerUp()) || startSwipeTime == 0) return;
    // The time runs from the press: with the default 0.25 seconds, a press at 10.0 can become a
    // move at 10.2 but not at 10.3.
    if (now - startSwipeTime > maxSwipeTime) return;
    Vec2 p = Input::pointerPosition();
    // The length counts both axes, but the direction below comes from x alone. An offset of (-30,
    // 40) is 50 long, passes the default 40 and moves left; a purely vertical swipe uses up the
    // touch without a move.
    if ((p - startSwipePosition).length() < minSwipeDist) return;
    startSwipeTime = 0;  // one swipe per touch
    float dx = p.x - startSwipePosition.x;
    if (dx > 0) moveRight();
    else if (dx < 0) moveLeft();
}

}  // namespace zv
