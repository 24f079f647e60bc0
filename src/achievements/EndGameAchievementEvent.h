#pragma once
// A run is over: its summary (the run's EndGameEvent: "score" is the run's score, in TimeAttack the
// line reached). The summary is the run's; this holds it only for the call it is handed to.

#include "achievements/AchievementEvent.h"
#include "run/EndGameEvent.h"

#include <cstdint>

namespace zv {

class EndGameAchievementEvent : public AchievementEvent {
public:
    explicit EndGameAchievementEvent(const EndGameEvent& summary)
        : AchievementEvent(AchievementEventType::EndGame), summary_(summary) {}

    const OrderedJson& getData() const { return summary_.getData(); }
    const std::string& getGameModeName() const { return summary_.getGameModeName(); }
    // The summary's "score", 0 when it has none or it is not a whole number.
    int32_t score() const;

private:
    const EndGameEvent& summary_;
};

}  // namespace zv
