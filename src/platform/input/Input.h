#pragma once
// Per-frame input: the primary pointer (mouse left button or the first touch), the keyboard, and the
// back key. The engine feeds it from SDL events, a headless run from its input script, both through
// the same calls, so game code cannot tell them apart.

#include "platform/core/Math.h"

#include <cstdint>

namespace zv {

enum class Key : uint8_t {
    Left, Right, Up, Down, A, D, W, S,
    Escape, Backspace, AcBack,  // the back key: Escape, Backspace and the device's back key
    Enter, Space, Tab,
    Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9, Num0,
    F11,
    C,  // also a gamepad's Y
    G,  // also a gamepad's X
    M,  // also a gamepad's left stick press
    O,  // the settings; also a gamepad's Start
    Count
};

namespace Input {

// --- primary pointer, in playfield pixels (origin top-left, y down) ---
bool pointerDown();      // went down this frame
bool pointerHeld();      // is down
bool pointerUp();        // was released this frame
Vec2 pointerPosition();  // the last known position
// Scroll wheel movement this frame (positive: up / away from the player).
float wheel();
// The secondary button (the mouse's right button) went down this frame.
bool secondaryDown();

// --- keys ---
bool keyDown(Key k);  // pressed this frame
bool keyHeld(Key k);
bool keyUp(Key k);    // released this frame
// Some key went down this frame (a gamepad's buttons included).
bool anyKeyDown();
// The back key (Escape, Backspace, the device's back key, a gamepad's B): released this frame.
bool backReleased();
bool backPressed();
// Takes this frame's back press: whoever answered it (an open pop-up) calls this, and backReleased()
// and backPressed() are false for everyone else until the next frame.
void consumeBack();
// The pointer (mouse or touch) was used after any key or gamepad button: screens that open then show no
// keyboard focus until a key is used.
bool pointerLastUsed();
// A left or a right move was asked for this frame (Left/A, Right/D, gamepad left/right).
bool moveLeftPressed();
bool moveRightPressed();

// --- engine side ---
// Starts a new frame: clears the "this frame" edges.
void beginFrame();
void pointerPress(Vec2 position);
void pointerMove(Vec2 position);
void pointerRelease(Vec2 position);
void keyPress(Key k);
void keyRelease(Key k);
void addWheel(float amount);
void secondaryPress();
// A gamepad's moves and back key, as keys.
void gamepadMove(bool left);
void gamepadBack();
void reset();

}  // namespace Input
}  // namespace zv
