/*
 * Answers questions about the run's lines: the brick tests read the generated lines behind a
 * bounds check, while the level and checkpoint answers depend on the current game mode and need no
 * generated line.
 */
#include "track/Track.h"

#include "run/GameModel.h"
#include "scoring/TimeCheckpoint.h"

namespace zv {

bool Track::isBrick(int32_t n, int32_t slot) const {
    if (slot < 0 || slot > 3 || n < 0 || static_cast<size_t>(n) >= lines.size()) return false;
    return lines[static_cast<size_t>(n)].bricks[static_cast<size_t>(slot)] != GameModel::BRICK_NONE;
}

bool Track::isHarmlessBrick(int32_t n, int32_t slot) const {
    if (slot < 0 || slot > 3 || n < 0 || static_cast<size_t>(n) >= lines.size()) return false;
    int32_t b = lines[static_cast<size_t>(n)].bricks[static_cast<size_t>(slot)];
    // A moving spike's brick passes as well as a normal one; other kinds fail.
    return b == GameModel::BRICK_NORMAL || b == GameModel::BRICK_MOVING_SPIKE;
}

int32_t Track::getLineLevelNumber(int32_t n) const {
    int32_t count = static_cast<int32_t>(table.levels.size());
    if (GameModel::isTimeAttackGame()) return 0;
    if (GameModel::isHardGame()) return count - 1;
    int32_t sum = 0;
    for (int32_t k = 0; k < count; k++) {
        sum += table.levels[static_cast<size_t>(k)].duration;
        if (sum > n) return k;
    }
    // Past the end of the table the climb stays in the last, hardest level rather than starting over.
    return count - 1;
}

bool Track::isMainCheckpointLine(int32_t n) const {
    return GameModel::isTimeAttackGame() && TimeCheckpoint::isMainLine(n);
}

}  // namespace zv
