#pragma once
// The mode of play, game-wide constants and small shared formats.
// gameMode is static: it survives scene reloads and tells a new scene whether to show the menu or to
// start a run at once.

#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {

class GameModel {
public:
    enum class GameMode : int32_t { Undefined = 0, Normal = 1, TimeAttack = 2, Hard = 3 };

    static GameMode gameMode;

    static constexpr int32_t LINES_PER_CHECKPOINT = 10;
    static constexpr int32_t LINES_PER_SCORE = 10;
    static constexpr float FORK_CHANCE = 0.1f;
    static constexpr int32_t ZOOM_MINIMUM_DISTANCE = 20;
    static constexpr int32_t BRICK_NONE = 0;
    static constexpr int32_t BRICK_NORMAL = 1;
    static constexpr int32_t BRICK_SPIKE = 2;
    static constexpr int32_t BRICK_MOVING_SPIKE = 3;
    static constexpr float CONTINUE_COST_MULTIPLIER = 0.5f;
    static constexpr int32_t initialCharactersCount = 2;
    static constexpr int32_t initialTrailsCount = 1;

    static bool isUndefinedGame() { return gameMode == GameMode::Undefined; }
    static bool isNormalGame() { return gameMode == GameMode::Normal; }
    static bool isHardGame() { return gameMode == GameMode::Hard; }
    static bool isTimeAttackGame() { return gameMode == GameMode::TimeAttack; }

    // "normal", "time_attack", "hard"; anything else "undefined".
    static std::string getGameModeName();
    static std::string getGameModeName(GameMode mode);
    // "-" for exactly 0; otherwise minutes:seconds.hundredths ("01:15.50"), all minutes shown.
    static std::string formatTimer(double seconds);
    // "-" for exactly 0; "15.50" under a minute, otherwise the full form of formatTimer.
    static std::string formatTimerShort(double seconds);
    // "#RRGGBB", alpha dropped.
    static std::string colorToHex(Color c);
    // Whole seconds since 1970-01-01 00:00:00 UTC, by the game's clock (DateTime).
    static int64_t getCurrentTimestamp();

    // Fisher-Yates in place: for i from the end down to 1, swap i with a j drawn from 0..i.
    template <typename T>
    static void shuffleArray(std::vector<T>& a) {
        for (int i = static_cast<int>(a.size()) - 1; i >= 1; i--) {
            int j = Random::range(0, i + 1);
            std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
        }
    }

    // Parses "normal", "hard", "time_attack"; nullopt-like Undefined for anything else.
    static GameMode modeFromName(const std::string& name);
};

}  // namespace zv
