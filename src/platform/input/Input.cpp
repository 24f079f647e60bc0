/*
 * Keeps one shared input state that the engine side writes and game code queries. Each frame
 * beginFrame() must come first, then the press, move and release calls, then the queries, since it
 * wipes the edges those calls record.
 */
#include "platform/input/Input.h"

#include <array>

namespace zv::Input {
namespace {
struct State {
    bool pointerDown = false, pointerHeld = false, pointerUp = false;
    Vec2 pointer{};
    float wheel = 0;
    bool secondaryDown = false;
    std::array<bool, static_cast<size_t>(Key::Count)> held{}, down{}, up{};
    bool padLeft = false, padRight = false, padBack = false;
    bool backTaken = false;  // this frame's back press was answered
    bool pointerLast = true;  // the pointer, not a key or a gamepad, was used last
};
State s;
size_t idx(Key k) { return static_cast<size_t>(k); }
}  // namespace

bool pointerDown() { return s.pointerDown; }
bool pointerHeld() { return s.pointerHeld; }
bool pointerUp() { return s.pointerUp; }
Vec2 pointerPosition() { return s.pointer; }
float wheel() { return s.wheel; }
bool secondaryDown() { return s.secondaryDown; }

bool keyDown(Key k) { return s.down[idx(k)]; }
bool keyHeld(Key k) { return s.held[idx(k)]; }
bool keyUp(Key k) { return s.up[idx(k)]; }
// Looks at edges only: a key still held from an earlier frame does not count.
bool anyKeyDown() {
    for (bool d : s.down)
        if (d) return true;
    return s.padLeft || s.padRight || s.padBack;
}

bool backReleased() {
    // A gamepad's back arrives as a single event with no release, so it answers both this and
    // backPressed().
    return !s.backTaken && (keyUp(Key::Escape) || keyUp(Key::Backspace) || keyUp(Key::AcBack) || s.padBack);
}
bool backPressed() {
    return !s.backTaken && (keyDown(Key::Escape) || keyDown(Key::Backspace) || keyDown(Key::AcBack) || s.padBack);
}
void consumeBack() { s.backTaken = true; }
bool pointerLastUsed() { return s.pointerLast; }
bool moveLeftPressed() { return keyDown(Key::Left) || keyDown(Key::A) || s.padLeft; }
bool moveRightPressed() { return keyDown(Key::Right) || keyDown(Key::D) || s.padRight; }

// Held keys, the held pointer, its position and pointerLast carry over between frames.
void beginFrame() {
    s.pointerDown = false;
    s.pointerUp = false;
    s.wheel = 0;
    s.secondaryDown = false;
    s.down.fill(false);
    s.up.fill(false);
    s.padLeft = s.padRight = s.padBack = false;
    s.backTaken = false;
}

void pointerPress(Vec2 p) {
    s.pointer = p;
    if (!s.pointerHeld) s.pointerDown = true;
    s.pointerHeld = true;
    s.pointerLast = true;
}
// Leaves pointerLast alone, so merely moving the mouse does not take over from the keyboard.
void pointerMove(Vec2 p) { s.pointer = p; }
void pointerRelease(Vec2 p) {
    s.pointer = p;
    if (s.pointerHeld) s.pointerUp = true;
    s.pointerHeld = false;
}
void keyPress(Key k) {
    // Only the change from up to down sets the edge, so repeated presses of a held key add none. A
    // press and release within one frame leave both down and up set.
    if (!s.held[idx(k)]) s.down[idx(k)] = true;
    s.held[idx(k)] = true;
    s.pointerLast = false;
}
void keyRelease(Key k) {
    if (s.held[idx(k)]) s.up[idx(k)] = true;
    s.held[idx(k)] = false;
}
void addWheel(float amount) { s.wheel += amount; }
void secondaryPress() {
    s.secondaryDown = true;
    s.pointerLast = true;
}
void gamepadMove(bool left) {
    (left ? s.padLeft : s.padRight) = true;
    s.pointerLast = false;
}
void gamepadBack() {
    s.padBack = true;
    s.pointerLast = false;
}
// Held keys are forgotten too, so a release arriving afterwards reports no keyUp().
void reset() { s = State{}; }

}  // namespace zv::Input
