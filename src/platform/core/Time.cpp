/*
 * Holds the game clock, which moves only when beginFrame is called. The fixed-step flag changes
 * what deltaTime answers but does not advance the time.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace zv::Time {
namespace {
float frameDelta = 0.0f;
double now = 0.0;
int64_t frames = 0;
bool fixedStep = false;
}  // namespace

float deltaTime() { return fixedStep ? FIXED_STEP : frameDelta; }
float fixedDeltaTime() { return FIXED_STEP; }
double time() { return now; }
int64_t frameCount() { return frames; }
bool inFixedStep() { return fixedStep; }

void beginFrame(float rawDelta) {
    // A stall of 0.25 s counts as 0.1 s, and a negative delta as zero, so time never runs
    // backwards.
    frameDelta = std::clamp(rawDelta, 0.0f, MAX_DELTA);
    now += frameDelta;
    frames++;
}
void beginFixedStep() { fixedStep = true; }
void endFixedStep() { fixedStep = false; }
void reset() {
    frameDelta = 0.0f;
    now = 0.0;
    frames = 0;
    fixedStep = false;
}

}  // namespace zv::Time
