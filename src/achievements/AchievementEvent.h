#pragma once
// What the mode unlocks hear from the run: an event of one AchievementEventType. The kinds that carry
// more are NewLineEvent and EndGameAchievementEvent; a rule looks at type before it casts.

#include "achievements/AchievementEventType.h"

namespace zv {

class AchievementEvent {
public:
    explicit AchievementEvent(AchievementEventType type) : type(type) {}
    virtual ~AchievementEvent() = default;

    const AchievementEventType type;
};

}  // namespace zv
