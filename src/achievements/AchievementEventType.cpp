/*
 * Translates event types to names and back by searching one table, so both directions use the same
 * pairs. Names match exactly, case included, and a miss gives an empty string or nullopt.
 */
#include "achievements/AchievementEventType.h"

#include <algorithm>
#include <utility>

namespace zv::AchievementEventTypes {
namespace {

using T = AchievementEventType;
// A new enum value needs its pair here: without one the code still compiles, but the type has no
// name and cannot be found by one.
constexpr std::pair<T, const char*> NAMES[] = {
    {T::EndGame, "EndGame"},
    {T::NewLine, "NewLine"},
    {T::PLAY_ADVENTURE_X_TIMES, "PLAY_ADVENTURE_X_TIMES"},
    {T::HELMET_DESTROYED_X_TIMES, "HELMET_DESTROYED_X_TIMES"},
    {T::USE_BOOST_X_TIMES, "USE_BOOST_X_TIMES"},
    {T::OPEN_DAILY_REWARD_X_TIMES, "OPEN_DAILY_REWARD_X_TIMES"},
    {T::UNLOCK_TIME_TRIAL, "UNLOCK_TIME_TRIAL"},
    {T::UNLOCK_HARDCORE, "UNLOCK_HARDCORE"},
    {T::BEAT_X_DISTANCE_IN_ADVENTURE, "BEAT_X_DISTANCE_IN_ADVENTURE"},
    {T::BEAT_X_DISTANCE_IN_HARD, "BEAT_X_DISTANCE_IN_HARD"},
    {T::COLLECT_X_DIAMONDS_IN_SINGLE_GAME, "COLLECT_X_DIAMONDS_IN_SINGLE_GAME"},
    {T::COLLECT_X_DIAMONDS, "COLLECT_X_DIAMONDS"},
    {T::BEAT_X_DISTANCE_IN_TIME, "BEAT_X_DISTANCE_IN_TIME"},
    {T::FACEBOOK_LOGIN, "FACEBOOK_LOGIN"},
};

}  // namespace

// Having a name does not make a type counted: COLLECT_X_DIAMONDS is in COUNTED,
// COLLECT_X_DIAMONDS_IN_SINGLE_GAME is not.
bool isCounted(AchievementEventType type) { return std::find(COUNTED.begin(), COUNTED.end(), type) != COUNTED.end(); }

std::string name(AchievementEventType type) {
    for (const auto& [t, n] : NAMES)
        if (t == type) return n;
    return {};
}

std::optional<AchievementEventType> fromName(const std::string& name) {
    for (const auto& [t, n] : NAMES)
        if (name == n) return t;
    return std::nullopt;
}

}  // namespace zv::AchievementEventTypes
