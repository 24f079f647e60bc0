#pragma once
// The square reached a new line above 0: its number and the run's time then.

#include "achievements/AchievementEvent.h"

#include <cstdint>

namespace zv {

class NewLineEvent : public AchievementEvent {
public:
    NewLineEvent(int32_t lineNumber, float time)
        : AchievementEvent(AchievementEventType::NewLine), lineNumber(lineNumber), time(time) {}

    const int32_t lineNumber;
    // The run timer, in seconds.
    const float time;
};

}  // namespace zv
