#pragma once
// Time Attack unlocks by reaching targetLine within targetTime seconds of the run's timer, in a run of
// any mode: that leaves the unlock pending ("unlock_time_attack_show"); the best time at the line so far
// is kept as progress ("unlock_time_attack_progress", 0 for none). Hears NewLine events of that line only.

#include "achievements/Achievement.h"

#include <cstdint>

namespace zv {

class AchievementTimeAttack : public Achievement {
public:
    // Reads the stored state: finished, else the best time so far.
    AchievementTimeAttack(int32_t targetLine, float targetTime);

    bool handleEvent(const AchievementEvent& event) override;
    // Finished, "unlock_time_attack" stored.
    void unlock() override;
    bool isPending() const override;

    const int32_t targetLine;
    const float targetTime;
    // The best time at targetLine in seconds, 0 for none yet.
    float progress = 0;
};

}  // namespace zv
