#pragma once
// The stored counters of the counted achievement categories ("AchievementCategory_" + the type's
// value): loaded when the helper is made, written back at every change. The best-score kinds
// (BEAT_X_DISTANCE_IN_ADVENTURE, BEAT_X_DISTANCE_IN_HARD) keep a counter too, which events never
// increase: they are reported with the mode's best score as a standing instead.

#include "achievements/AchievementEventType.h"

#include <cstdint>
#include <map>

namespace zv {

class AchievementsHelper {
public:
    // Loads every counter and copies them all into the cloud record.
    AchievementsHelper();

    // counter += valueToAdd for a counted type (stored); any other type is ignored.
    void increaseAchievementValue(AchievementEventType type, int32_t valueToAdd);
    // The counter; 0 for a type not counted.
    int32_t getCurrentValueByType(AchievementEventType type) const;
    // Every counter to 0, in memory only.
    void resetData();
    // Copies every stored counter into the cloud record.
    static void saveAchievementProgressToCloud();

private:
    std::map<AchievementEventType, int32_t> achievementsValueByCategory_;
};

}  // namespace zv
