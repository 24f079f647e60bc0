#pragma once
// One platform achievement as authored (assets/content/achievements.json): the platform's ids, what
// counts towards it (category) and how much (value, the target), whether the platform counts it in
// steps (incremental) or takes a percentage, and the localisation keys of its name and description.

#include "achievements/AchievementEventType.h"

#include <cstdint>
#include <string>

namespace zv {

struct AchievementModel {
    // Our id: the local keys and the screen know it by this.
    std::string id;
    // The platform's ids (settings of the game-services project); the id when not authored.
    std::string iosId;
    std::string androidId;
    std::string nameKey;
    std::string descriptionKey;
    AchievementEventType category = AchievementEventType::EndGame;
    int32_t value = 1;
    bool incremental = false;
    // The platform confirmed completion since the program started (not stored).
    bool status = false;

    const std::string& getAchievementId() const { return androidId; }
};

}  // namespace zv
