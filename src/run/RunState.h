#pragma once
// Where a run stands: the square's line and slot, the last safe brick a continue goes back to, the
// started / paused / over flags, the clock, the level the run is in and its per-run counters. Owned by
// the GameController; the mode itself is GameModel::gameMode, which outlives the scene reloads.

#include "run/LevelConfig.h"

#include <cstdint>

namespace zv {

struct RunState {
    // The line the square stands on (-1 before the first line) and its slot on that line.
    int32_t currentLine = -1;
    int32_t currentX = 1;
    // The last harmless brick stood on.
    int32_t lastX = 1;
    int32_t lastLineNumber = 0;

    bool gameStarted = false;
    bool pauseGameState = false;
    bool gameOverState = false;
    // Quiet until a run starts and again once it is over: the crushers slam unheard.
    bool muteInGameSound = true;
    // Seconds of play (stands still while paused and before the first move).
    float runTimer = 0;

    LevelConfig currentLevel;
    int32_t currentLevelIndex = 0;

    int32_t useBombCountInSingleGame = 0;
    int32_t useMagnetInSingleGame = 0;
    int32_t collectDiamondUsingMagnet = 0;

    bool isPlaying() const { return gameStarted && !gameOverState && !pauseGameState; }
    // A move up-left or up-right: the slot is counted on the line being left (odd lines sit half a
    // brick left).
    void stepSlot(bool right) {
        bool odd = currentLine % 2 != 0;
        if (right && !odd) currentX += 1;
        if (!right && odd) currentX -= 1;
    }
};

}  // namespace zv
