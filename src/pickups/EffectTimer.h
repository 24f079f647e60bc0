#pragma once
// The countdown the timed pickup effects (the magnet, the diamond rush) share: each timer is set to the
// skill's duration, counted down by the frame time (paused or not) and kept within [0, duration].

#include "platform/core/Time.h"
#include "platform/scene/Services.h"
#include "skills/SkillsModel.h"

#include <algorithm>

namespace zv::effectTimer {

// A timer counts down within [0, duration]; a duration that shrank mid-run (a power-up ending) can
// only shorten it, and a non-positive one ends it.
inline float countDown(float timer, float duration) {
    return std::clamp(timer - Time::deltaTime(), 0.0f, std::max(0.0f, duration));
}
inline float durationOf(float (SkillsModel::*getter)()) {
    SkillsModel* skillsModel = findService<SkillsModel>();
    return skillsModel ? (skillsModel->*getter)() : 0.0f;
}

}  // namespace zv::effectTimer
