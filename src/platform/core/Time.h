#pragma once
// The game's own clock. The engine advances it once a frame and once a physics step; game code never
// reads the wall clock, so that headless runs with an injected frame time are repeatable.

#include <cstdint>

namespace zv::Time {

// Seconds since the previous frame (the fixed step inside fixedUpdate), capped at MAX_DELTA so that a
// stall or a long first frame after a pause never adds more than that to any timer.
float deltaTime();
// The physics step: 1/50 s.
float fixedDeltaTime();
// Seconds of game time since the engine started (advances by deltaTime each frame).
double time();
// Frames since the engine started.
int64_t frameCount();
// True while fixedUpdate and physics callbacks run.
bool inFixedStep();

constexpr float FIXED_STEP = 1.0f / 50.0f;
constexpr float MAX_DELTA = 0.1f;

// Engine side: only the main loop and the test fixture call these.
void beginFrame(float rawDelta);
void beginFixedStep();
void endFixedStep();
void reset();

}  // namespace zv::Time
