#pragma once
// The run as the rest of the game sees it: hazards, pickups, the HUD and the screens read the run's
// state and palette, end or shield the square, and subscribe to the run's events through this, never
// through the run controller itself. The game scene registers its run as the service RunContext
// (findService<RunContext>()).

#include "track/ColorPalette.h"
#include "run/RunEvents.h"
#include "track/LevelConfig.h"

#include <cstdint>

namespace zv {

class RunContext {
public:
    virtual ~RunContext() = default;

    // --- state ---
    // Started, not over and not paused.
    virtual bool isPlaying() const = 0;
    virtual bool isGameStarted() const = 0;
    virtual bool isGameOver() const = 0;
    virtual bool isGamePaused() const = 0;
    virtual bool isBoosting() const = 0;
    // The line the square stands on (-1 before the first line exists).
    virtual int32_t getCurrentLine() const = 0;
    // Seconds of the run so far (stands still while paused and before the first move).
    virtual float getRunTimer() const = 0;
    virtual const LevelConfig& getCurrentLevel() const = 0;
    virtual const ColorPalette& getCurrentPalette() const = 0;
    // A development build: small developer aids are on.
    virtual bool isDevBuild() const = 0;

    // --- the square ---
    // Ends the run as a hazard does (explosion, then game over); ignored in god mode.
    virtual void explodeSquare() = 0;

    // --- events ---
    virtual RunEvents& events() = 0;
};

}  // namespace zv
