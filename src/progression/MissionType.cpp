/*
 * Converts mission types to and from their names through one table in which a name's position is
 * the type's value. Both directions lean on that order, so a new type needs the same place in the
 * enum and in the table.
 */
#include "progression/MissionType.h"

#include <array>

namespace zv {
namespace {

// Indexed by the type's value.
constexpr std::array<const char*, 30> MISSION_TYPE_NAMES = {
    "PLAY_ADVENTURE_X_TIMES",
    "HELMET_DESTROYED_X_TIMES",
    "USE_BOOST_X_TIMES",
    "OPEN_DAILY_REWARD_X_TIMES",
    "UNLOCK_TIME_TRIAL",
    "UNLOCK_HARDCORE",
    "BEAT_X_DISTANCE_IN_ADVENTURE",
    "BEAT_X_DISTANCE_IN_HARD",
    "COLLECT_X_DIAMONDS_IN_SINGLE_GAME",
    "COLLECT_X_DIAMONDS",
    "COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_ADVENTURE",
    "COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_HARD",
    "GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_ADVENTURE",
    "GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_HARD",
    "BEAT_X_DISTANCE_IN_TIME",
    "FACEBOOK_LOGIN",
    "MAKE_X_JUMPS_WHILE_POISONED",
    "USE_X_BOMBS",
    "USE_X_BOMBS_IN_A_SINGLE_GAME",
    "USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_ADVENTURE",
    "USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_HARD",
    "USE_X_MAGNET_IN_A_SINGLE_GAME",
    "END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_ADVENTURE",
    "END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_HARD",
    "NARROWLY_AVOID_FLOATER_X_TIMES_IN_TOTAL",
    "NARROWLY_AVOID_CANON_X_TIMES_IN_TOTAL",
    "NARROWLY_AVOID_DRAGON_X_TIMES_IN_TOTAL",
    "NARROWLY_AVOID_CRUSHER_X_TIMES_IN_TOTAL",
    "PLAY_HERO_X_TIMES",
    "PLAY_RACE_X_TIMES",
};

}  // namespace

// Compares exactly, letter case included, and casts the index found: "USE_BOOST_X_TIMES" sits at
// index 2 and gives the type of value 2. A name that is not in the table gives none.
std::optional<MissionType> missionTypeFromName(const std::string& name) {
    for (size_t k = 0; k < MISSION_TYPE_NAMES.size(); k++)
        if (name == MISSION_TYPE_NAMES[k]) return static_cast<MissionType>(k);
    return std::nullopt;
}

const char* missionTypeName(MissionType type) {
    // The unsigned cast turns a negative value into a huge index, so the one upper bound below
    // catches both ends: -1 and 30 both give "UNKNOWN".
    const auto k = static_cast<size_t>(type);
    return k < MISSION_TYPE_NAMES.size() ? MISSION_TYPE_NAMES[k] : "UNKNOWN";
}

}  // namespace zv
