#pragma once
// The vocabulary in which the run reports mission progress. Stored and compared as a 32-bit integer; the
// run's events carry the names below, spelled as the catalogue spells them.

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

enum class MissionType : int32_t {
    PLAY_ADVENTURE_X_TIMES = 0,
    HELMET_DESTROYED_X_TIMES = 1,
    USE_BOOST_X_TIMES = 2,
    OPEN_DAILY_REWARD_X_TIMES = 3,
    UNLOCK_TIME_TRIAL = 4,
    UNLOCK_HARDCORE = 5,
    BEAT_X_DISTANCE_IN_ADVENTURE = 6,
    BEAT_X_DISTANCE_IN_HARD = 7,
    COLLECT_X_DIAMONDS_IN_SINGLE_GAME = 8,
    COLLECT_X_DIAMONDS = 9,
    COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_ADVENTURE = 10,
    COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_HARD = 11,
    GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_ADVENTURE = 12,
    GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_HARD = 13,
    BEAT_X_DISTANCE_IN_TIME = 14,
    FACEBOOK_LOGIN = 15,
    MAKE_X_JUMPS_WHILE_POISONED = 16,
    USE_X_BOMBS = 17,
    USE_X_BOMBS_IN_A_SINGLE_GAME = 18,
    USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_ADVENTURE = 19,
    USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_HARD = 20,
    USE_X_MAGNET_IN_A_SINGLE_GAME = 21,
    END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_ADVENTURE = 22,
    END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_HARD = 23,
    NARROWLY_AVOID_FLOATER_X_TIMES_IN_TOTAL = 24,
    NARROWLY_AVOID_CANON_X_TIMES_IN_TOTAL = 25,
    NARROWLY_AVOID_DRAGON_X_TIMES_IN_TOTAL = 26,
    NARROWLY_AVOID_CRUSHER_X_TIMES_IN_TOTAL = 27,
    PLAY_HERO_X_TIMES = 28,
    PLAY_RACE_X_TIMES = 29,
};

// The type named name (as above), or none.
std::optional<MissionType> missionTypeFromName(const std::string& name);
const char* missionTypeName(MissionType type);

}  // namespace zv
