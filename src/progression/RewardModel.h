#pragma once
// A reward of a level (or, authored but never granted, of a mission): diamonds, experience, a random or
// a specific character, trail or helmet look, or a set of all three.

#include "platform/core/Json.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

struct RewardModel {
    enum class RewardType : int32_t {
        DIAMONDS = 0,
        XP = 1,
        RANDOM_CHARACTER = 2,
        RANDOM_TRAIL = 3,
        RANDOM_HELMET = 4,
        SPECIFIC_CHARACTER = 5,
        SPECIFIC_TRAIL = 6,
        SPECIFIC_HELMET = 7,
        SET = 8,
    };

    RewardType rewardType = RewardType::DIAMONDS;
    int32_t rewardValue = 1;

    RewardModel() = default;
    RewardModel(RewardType type, int32_t value) : rewardType(type), rewardValue(value) {}

    // {"type": "RANDOM_TRAIL", "value": 0}; none when the type is not one of the names above.
    static std::optional<RewardModel> fromJson(const Json& j);
    static const char* typeName(RewardType type);
};

// What a granted item looks like on screen.
struct RewardObject {
    std::string name;
    std::string sprite;  // a picture's asset path; empty for diamonds
};

// A character, a helmet look and a trail given together.
struct RewardSetModel {
    int32_t setId = 0;
    int32_t characterId = 0;
    int32_t helmetId = 0;
    int32_t trailId = 0;
    std::string name;
    std::string sprite;
};

}  // namespace zv
