/*
 * Drives a scene and its optional tweens from the process-wide clock; since construction resets
 * that clock, creating a second stepper also restarts time for the first.
 */
#include "support/SceneStepper.h"

#include "platform/core/Time.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TweenManager.h"

namespace zv::test {

SceneStepper::SceneStepper(Scene& scene, TweenManager* tweens) : scene_(scene), tweens_(tweens) { Time::reset(); }

void SceneStepper::step(int frames, float dt) {
    for (int i = 0; i < frames; i++) {
        Time::beginFrame(dt);
        if (beforeFrame) beforeFrame();
        scene_.frame();
        if (tweens_) tweens_->update(Time::deltaTime());
        if (afterFrame) afterFrame();
    }
}

}  // namespace zv::test
