#pragma once
// The vocabulary in which the game reports progress towards the platform achievements, and the two
// kinds of run event the mode unlocks hear (EndGame, NewLine). The values are stored (the counters'
// keys "AchievementCategory_" + value) and must not change.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zv {

enum class AchievementEventType : int32_t {
    EndGame = 0,
    NewLine = 1,
    PLAY_ADVENTURE_X_TIMES = 2,
    HELMET_DESTROYED_X_TIMES = 3,
    USE_BOOST_X_TIMES = 4,
    OPEN_DAILY_REWARD_X_TIMES = 5,
    UNLOCK_TIME_TRIAL = 6,
    UNLOCK_HARDCORE = 7,
    BEAT_X_DISTANCE_IN_ADVENTURE = 8,
    BEAT_X_DISTANCE_IN_HARD = 9,
    COLLECT_X_DIAMONDS_IN_SINGLE_GAME = 10,
    COLLECT_X_DIAMONDS = 11,
    BEAT_X_DISTANCE_IN_TIME = 12,
    FACEBOOK_LOGIN = 13,
};

namespace AchievementEventTypes {

// The types that keep a stored counter, in the order they are loaded and copied to the cloud.
constexpr std::array<AchievementEventType, 9> COUNTED = {
    AchievementEventType::PLAY_ADVENTURE_X_TIMES,  AchievementEventType::HELMET_DESTROYED_X_TIMES,
    AchievementEventType::USE_BOOST_X_TIMES,       AchievementEventType::OPEN_DAILY_REWARD_X_TIMES,
    AchievementEventType::UNLOCK_TIME_TRIAL,       AchievementEventType::UNLOCK_HARDCORE,
    AchievementEventType::BEAT_X_DISTANCE_IN_ADVENTURE, AchievementEventType::BEAT_X_DISTANCE_IN_HARD,
    AchievementEventType::COLLECT_X_DIAMONDS,
};

bool isCounted(AchievementEventType type);
// The type's name as the run and the content write it ("COLLECT_X_DIAMONDS"); "" for a value outside the list.
std::string name(AchievementEventType type);
// The type of a name; nothing for an unknown one.
std::optional<AchievementEventType> fromName(const std::string& name);

}  // namespace AchievementEventTypes
}  // namespace zv
