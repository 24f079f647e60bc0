#pragma once
// /v1/leaderboards/{board}/...: posting a score (the best is kept) and the three readings of a board.

#include "Board.h"
#include "Call.h"

namespace zv::server {

class LeaderboardRoutes {
public:
    // segments[1] names the board; an unknown one is refused (400).
    static const Board& boardOf(const Call& call);

    static ApiResponse post(Call& call);     // POST .../scores
    static ApiResponse top(Call& call);      // GET .../top?count=N
    static ApiResponse around(Call& call);   // GET .../around?count=N
    static ApiResponse friends(Call& call);  // GET .../friends

    static Json toJson(const std::string& board, const std::vector<ScoreEntry>& entries);
};

}  // namespace zv::server
