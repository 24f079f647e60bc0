/*
 * Holds the fixed table of leaderboards and looks a board up by name.
 */
#include "Board.h"

#include "ScoreRules.h"

namespace zv::server {

const std::vector<Board>& Board::all() {
    using U = Board::Unit;
    // Built once on first use and never changed, so the pointers find returns stay valid while the
    // program runs. The last field is 0 for the points boards, which have no checkpoint line.
    static const std::vector<Board> boards = {
        {{"normal", false, false}, U::Points, false, 0},
        {{"hard", false, false}, U::Points, true, 0},
        {{"time_attack_50", true, false}, U::Milliseconds, false, ScoreRules::TIME_ATTACK_FIRST_BOARD_LINE},
        {{"time_attack_150", true, false}, U::Milliseconds, false, ScoreRules::TIME_ATTACK_SECOND_BOARD_LINE},
        {{"Normal", false, false}, U::Points, false, 0},
        {{"Hero", false, false}, U::Points, true, 0},
        // 0 is a run that has not reached the line yet: it ranks after every time.
        {{"Race", true, true}, U::Hundredths, false, ScoreRules::TIME_ATTACK_SECOND_BOARD_LINE},
    };
    return boards;
}

const Board* Board::find(const std::string& name) {
    for (const Board& b : all())
        if (b.order.name == name) return &b;
    return nullptr;
}

}  // namespace zv::server
