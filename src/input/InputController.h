#pragma once
// Turns the player's touches and keys into moves: taps on the screen's two halves (Tap mode), quick
// horizontal swipes (Swipe mode), and the two move keys in either mode. With one-switch play (an
// accessibility option) any one switch jumps instead: a key (Space, Return, the move keys, a gamepad's
// A), a click or a tap anywhere; the jump goes to the side the square shows, which a long press or a
// second switch (Down, S, the mouse's right button, a gamepad's Y or down) turns without jumping. Holds the input buffer of moves
// asked for while the square was still in the air, and the switch that gives and takes control.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <cstdint>
#include <deque>

namespace zv {

class InputController : public Component {
    ZV_COMPONENT(InputController)
public:
    enum class InputMode : int32_t { Swipe = 0, Tap = 1 };


    void load(FieldReader& r) override;
    void awake() override;

    InputMode inputMode() const { return inputMode_; }
    void setInputMode(InputMode mode);
    bool isTapMode() const { return inputMode_ == InputMode::Tap; }
    bool isSwipeMode() const { return inputMode_ == InputMode::Swipe; }

    bool isInputReceiver() const { return isInputReceiver_; }
    // Gives or takes control; taking it empties the buffer.
    void setInputReceiver(bool receiver);

    // Every frame of a run that is neither over nor paused.
    void handleInput();
    void onLeftClick();
    void onRightClick();
    void moveLeft();
    void moveRight();
    bool isBufferFull() const { return static_cast<int32_t>(inputBuffer.size()) >= inputBufferSize; }
    void addToBuffer(int32_t input);

    // One-switch play: the side the next jump goes to (the square shows it), and turning it.
    bool oneSwitchJumpsRight() const { return oneSwitchRight_; }
    void turnOneSwitch() { oneSwitchRight_ = !oneSwitchRight_; }
    // A hand on the switch that is not the player's (the autoplayer): held or not, read each frame as a
    // switch like the others. Only in one-switch play.
    void holdVirtualSwitch(bool held) { virtualSwitch_ = held; }
    // Whether the switch's current press has turned the direction (it was held for a long press).
    bool switchPressTurned() const { return switchTurned_; }

    int32_t inputBufferSize = 2;
    ObjectHandle tapControllers;
    float maxSwipeTime = 0.25f;
    float minSwipeDist = 40.0f;
    double startSwipeTime = 0;
    Vec2 startSwipePosition;
    std::deque<int32_t> inputBuffer;
    // One-switch play: a press held this long (seconds) turns the direction instead of jumping.
    float longPressSeconds = 0.5f;

private:
    void detectSwipe();
    void detectTap();
    void updateTapButtons();
    void handleOneSwitch();
    void releaseSwitch();

    InputMode inputMode_ = InputMode::Swipe;
    bool isInputReceiver_ = false;
    bool oneSwitchRight_ = true;
    bool virtualSwitch_ = false, virtualSwitchWas_ = false;
    double switchHeldSince_ = -1;  // the current press's start; -1: the switch is up
    bool switchTurned_ = false;
    bool pointerSwitch_ = false;   // the current press is the pointer's (not taken by the interface)
};

}  // namespace zv
