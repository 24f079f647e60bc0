#pragma once
// The run as the rest of the game sees it: hazards, pickups, the HUD and the screens read the run's
// state and palette, end or shield the square, and subscribe to the run's events through this, never
// through the run controller itself. The game scene registers its run as the service RunContext
// (findService<RunContext>()); the track (Track), the pickups' effects (PickupEffects) and the continue
// (ContinueFlow) are services of their own.

#include "run/GameModel.h"
#include "run/RunEvents.h"
#include "run/ColorPalette.h"
#include "run/LevelConfig.h"

#include <cstdint>

namespace zv {

class GameObject;
class SquareController;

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
    // Before a run starts and once it is over the run's own sounds (a crusher's slam) stay quiet.
    virtual bool isInGameSoundMuted() const = 0;
    // The run's object: the track's bricks, hazards and pickups (and what they shoot) are its children.
    virtual GameObject& runObject() = 0;

    // --- the square ---
    // The player's square (null in a scene without one).
    virtual SquareController* getSquare() const = 0;
    // Ends the run as a hazard does (explosion, then game over); ignored in god mode.
    virtual void explodeSquare() = 0;
    // The square touched a pickup of this kind (item: the collider's object); the run takes it.
    virtual void pickUp(Pickups kind, GameObject& item) = 0;
    // A hit broke one of the helmet's strengths.
    virtual void helmetHit() = 0;

    // --- commands ---
    // Starts a run in this mode from the title.
    virtual void startGame(GameModel::GameMode mode) = 0;
    // Pauses the run (the pause screen shows); resuming hides it. Neither does anything to a run that is over.
    virtual void pauseGame() = 0;
    virtual void unpauseGame() = 0;
    // Pauses the run with no pause screen: the pop-up that holds the run (the control-method chooser
    // before a run) unpauses it when it goes.
    virtual void pauseGameUnderPopup() = 0;
    // Fades out and reloads the game scene in mode (Undefined: the menu); a run in progress ends there.
    virtual void restartGame(GameModel::GameMode mode) = 0;
    virtual void startBoost() = 0;
    // The boosting square passed a line / landed.
    virtual void nextLine() = 0;
    virtual void endBoost() = 0;
    // A jump one line up, half a brick to the left / right (ignored when the square cannot move).
    virtual void moveLeft() = 0;
    virtual void moveRight() = 0;
    // The player switched between tap and swipe control: the how-to-play hint follows.
    virtual void inputModeChanged() = 0;

    // --- events ---
    virtual RunEvents& events() = 0;
};

}  // namespace zv
