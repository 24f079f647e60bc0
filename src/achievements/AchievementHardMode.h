#pragma once
// Hard unlocks by a score in one run: a run of any mode that ends with a score of at least targetScore
// leaves the unlock pending ("unlock_hard_mode_show"); the best score short of it is kept as progress
// ("unlock_hard_mode_progress"). Hears EndGame events only.

#include "achievements/Achievement.h"

#include <cstdint>

namespace zv {

class AchievementHardMode : public Achievement {
public:
    // Reads the stored state: finished, else the progress so far.
    explicit AchievementHardMode(int32_t targetScore);

    bool handleEvent(const AchievementEvent& event) override;
    // Finished, progress = targetScore, "unlock_hard_mode" stored.
    void unlock() override;
    bool isPending() const override;

    const int32_t targetScore;
    // The best score towards the unlock.
    int32_t progress = 0;
};

}  // namespace zv
