#pragma once
// Which posted values a real run can reach. The bounds come from the game's own rules, and a test holds
// them against the game's constants and content (tests/server/ScoreRulesTest.cpp), so that a faster
// game cannot leave them behind unnoticed:
// - a move waits for the jump before it to land: the square's jump clip lasts JUMP_SECONDS, and every
//   line past the first needs one jump (the run timer starts at the first move);
// - a point is one line climbed (a line climbed again after a continue counts again, but takes a jump
//   too), and the start boost of a Normal run carries the square at most BOOST_MAX_LINES lines;
// - the time boards take the run timer at a checkpoint line.
// SLACK leaves room for frames of uneven length: a bound refuses only what no run could post.

#include "Board.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zv::server {

class ScoreRules {
public:
    static constexpr double JUMP_SECONDS = 0.16;      // assets/animations/square_jump_left.json, _right.json
    static constexpr int64_t BOOST_MAX_LINES = 100;   // the Boost skill's top level, assets/content/skills.json
    static constexpr int TIME_ATTACK_FIRST_BOARD_LINE = 50;   // RunBookkeeping::TIME_ATTACK_FIRST_BOARD_LINE
    static constexpr int TIME_ATTACK_SECOND_BOARD_LINE = 150; // RunBookkeeping::TIME_ATTACK_SECOND_BOARD_LINE
    static constexpr double SLACK = 0.1;
    static constexpr int64_t MAX_RUN_MS = 24LL * 3600 * 1000;  // longer runs are not believed

    // The least time, in the board's unit, in which a run reaches `lines` lines.
    static int64_t fastestTime(const Board& board, int lines);
    // The most points a run of runMs can score on a points board.
    static int64_t mostPoints(const Board& board, int64_t runMs);
    // Why value (with the run's length runMs, required on points boards) is no value a run can post on
    // board, or nullopt when it is one.
    static std::optional<std::string> problem(const Board& board, int64_t value, std::optional<int64_t> runMs);
};

}  // namespace zv::server
