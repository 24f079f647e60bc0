/*
 * Keeps the counted achievement types' counters in memory, loaded from Prefs on construction and
 * saved on each increase. The constructor fixes the map's keys, so a failed find() elsewhere means
 * the type is not counted. The cloud copy reads Prefs, not the map.
 */
#include "achievements/AchievementsHelper.h"

#include "platform/services/App.h"
#include "progress/GameProgressManager.h"
#include "progress/Prefs.h"

#include <algorithm>
#include <limits>

namespace zv {

AchievementsHelper::AchievementsHelper() {
    for (AchievementEventType t : AchievementEventTypes::COUNTED)
        achievementsValueByCategory_[t] = Prefs::loadAchievementProgress(static_cast<int32_t>(t));
    saveAchievementProgressToCloud();
}

void AchievementsHelper::increaseAchievementValue(AchievementEventType type, int32_t valueToAdd) {
    auto it = achievementsValueByCategory_.find(type);
    if (it == achievementsValueByCategory_.end()) return;
    // A counter that has counted two billion stays there rather than turning negative.
    const int64_t sum = static_cast<int64_t>(it->second) + valueToAdd;
    // Clamped at both ends: 2147483647 + 5 stays 2147483647, and 3 + (-10) gives 0.
    it->second = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    Prefs::saveAchievementProgress(static_cast<int32_t>(type), it->second);
}

int32_t AchievementsHelper::getCurrentValueByType(AchievementEventType type) const {
    auto it = achievementsValueByCategory_.find(type);
    return it == achievementsValueByCategory_.end() ? 0 : it->second;
}

void AchievementsHelper::resetData() {
    for (auto& [type, value] : achievementsValueByCategory_) value = 0;
}

// increaseAchievementValue() does not call this, so a new count reaches the cloud record only at
// the next copy. Without a GameProgressManager nothing is copied.
void AchievementsHelper::saveAchievementProgressToCloud() {
    auto* progress = App::services().find<GameProgressManager>();
    if (!progress) return;
    for (AchievementEventType t : AchievementEventTypes::COUNTED) {
        const int32_t type = static_cast<int32_t>(t);
        progress->saveValue(Prefs::ACHIEVEMENT_CATEGORY_PREFIX + std::to_string(type), Prefs::loadAchievementProgress(type));
    }
}

}  // namespace zv
