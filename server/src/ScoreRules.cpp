/*
 * Bounds a posted value by what the fastest possible jumping allows: 160 ms a jump less 10 %
 * slack, so 144 ms. fastestTime and mostPoints apply that figure in opposite directions, and
 * problem picks the one that fits the board's unit.
 */
#include "ScoreRules.h"

#include <cmath>

namespace zv::server {
namespace {
constexpr double fastestJumpMs() { return ScoreRules::JUMP_SECONDS * 1000.0 * (1.0 - ScoreRules::SLACK); }
}  // namespace

int64_t ScoreRules::fastestTime(const Board& board, int lines) {
    double ms = (lines - 1) * fastestJumpMs();
    if (board.unit == Board::Unit::Hundredths) return static_cast<int64_t>(std::floor(ms / 10.0));
    return static_cast<int64_t>(std::floor(ms));
}

// A run of 10000 ms has room for 69 whole jumps; with the first line that makes 70 points, or 170
// where the boost is allowed.
int64_t ScoreRules::mostPoints(const Board& board, int64_t runMs) {
    int64_t jumps = static_cast<int64_t>(std::floor(static_cast<double>(runMs) / fastestJumpMs())) + 1;
    return jumps + (board.hardMode ? 0 : BOOST_MAX_LINES);
}

std::optional<std::string> ScoreRules::problem(const Board& board, int64_t value, std::optional<int64_t> runMs) {
    if (value < 0) return "a value is 0 or more";
    switch (board.unit) {
        case Board::Unit::Points: {
            if (!runMs) return "a score comes with the run's length, 'runMs'";
            if (value > mostPoints(board, *runMs)) return "no run of that length reaches that score";
            return std::nullopt;
        }
        case Board::Unit::Milliseconds:
        case Board::Unit::Hundredths: {
            if (runMs) return "a time needs no 'runMs'";
            // Zero stands for no time on such a board, so it has to pass before the lower bound
            // below would refuse it.
            if (value == 0 && board.order.zeroMeansNone) return std::nullopt;
            int64_t most = board.unit == Board::Unit::Hundredths ? MAX_RUN_MS / 10 : MAX_RUN_MS;
            if (value > most) return "a time is at most 24 hours";
            if (value < fastestTime(board, board.checkpointLine))
                return "no run climbs " + std::to_string(board.checkpointLine) + " lines that fast";
            return std::nullopt;
        }
    }
    // Reached only when unit holds none of the values named above.
    return std::nullopt;
}

}  // namespace zv::server
