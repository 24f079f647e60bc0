#pragma once
// One mission of the catalogue: all but currentProgress and state is authored.

#include "progression/AdditionalRequirement.h"
#include "progression/MissionType.h"
#include "progression/RewardModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

struct MissionModel {
    enum class State : int32_t { Active = 0, Completed = 1, Collected = 2 };

    std::string missionId;  // also its key in the store and its entry in the collected list
    std::string descriptionKey;
    MissionType type = MissionType::PLAY_ADVENTURE_X_TIMES;
    int32_t maxValue = 1;
    int32_t currentProgress = 0;  // 0 to maxValue
    std::vector<RewardModel> rewards;  // authored; nothing grants them
    int32_t reward = 1;                // experience on claim, 1 to 3 stars
    std::string missionIcon;           // an icon's name
    State state = State::Active;
    bool checkAdditionalRequirement = false;
    AdditionalRequirement additionalRequirement;
};

}  // namespace zv
