#pragma once
// Turns the player's touches and keys into moves: taps on the screen's two halves (Tap mode), quick
// horizontal swipes (Swipe mode), and the two move keys in either mode. Holds the input buffer of moves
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

    int32_t inputBufferSize = 2;
    ObjectHandle tapControllers;
    float maxSwipeTime = 0.25f;
    float minSwipeDist = 40.0f;
    double startSwipeTime = 0;
    Vec2 startSwipePosition;
    std::deque<int32_t> inputBuffer;

private:
    void detectSwipe();
    void detectTap();
    void updateTapButtons();

    InputMode inputMode_ = InputMode::Swipe;
    bool isInputReceiver_ = false;
};

}  // namespace zv
