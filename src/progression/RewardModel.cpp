/*
 * Reads a reward from its JSON form and names its type, both through one table that has to keep
 * the order of the enum.
 */
#include "progression/RewardModel.h"

#include <array>

namespace zv {
namespace {

// Indexed by the type's value.
constexpr std::array<const char*, 9> REWARD_TYPE_NAMES = {
    "DIAMONDS",           "XP",             "RANDOM_CHARACTER", "RANDOM_TRAIL", "RANDOM_HELMET",
    "SPECIFIC_CHARACTER", "SPECIFIC_TRAIL", "SPECIFIC_HELMET",  "SET",
};

}  // namespace

std::optional<RewardModel> RewardModel::fromJson(const Json& j) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return std::nullopt;
    const std::string type = j["type"].get<std::string>();
    int32_t value = 0;
    // A missing value counts as 0, not as the member's default of 1. One that is present but no
    // integer, such as 2.5 or "3", rejects the whole reward.
    if (j.contains("value")) {
        if (!j["value"].is_number_integer()) return std::nullopt;
        value = j["value"].get<int32_t>();
    }
    for (size_t k = 0; k < REWARD_TYPE_NAMES.size(); k++)
        if (type == REWARD_TYPE_NAMES[k]) return RewardModel(static_cast<RewardType>(k), value);
    return std::nullopt;
}

const char* RewardModel::typeName(RewardType type) {
    const auto k = static_cast<size_t>(type);
    return k < REWARD_TYPE_NAMES.size() ? REWARD_TYPE_NAMES[k] : "UNKNOWN";
}

}  // namespace zv
