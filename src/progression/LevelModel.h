#pragma once
// One experience level: reached at xp in total; only the first reward is ever granted.

#include "progression/RewardModel.h"

#include <cstdint>
#include <vector>

namespace zv {

struct LevelModel {
    int32_t xp = 0;
    int32_t levelNo = 1;
    std::vector<RewardModel> rewards{RewardModel(RewardModel::RewardType::DIAMONDS, 1)};

    LevelModel() = default;
    LevelModel(int32_t xp_, int32_t levelNo_) : xp(xp_), levelNo(levelNo_) {}
};

}  // namespace zv
