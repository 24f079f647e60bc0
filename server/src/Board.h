#pragma once
// The leaderboards the server keeps, by their names in paths: the game-services boards "normal",
// "hard", "time_attack_50", "time_attack_150" and the friends boards "Normal", "Hero", "Race".

#include "StorageRecords.h"

#include <string>
#include <vector>

namespace zv::server {

struct Board {
    enum class Unit { Points, Milliseconds, Hundredths };

    BoardOrder order;   // its name and ranking
    Unit unit;
    bool hardMode;      // points of a Hard run (no start boost there)
    int checkpointLine; // for the time boards: the line whose time is posted

    // The board of that name (exactly: "normal" and "Normal" are two boards), or nullptr.
    static const Board* find(const std::string& name);
    static const std::vector<Board>& all();
};

}  // namespace zv::server
