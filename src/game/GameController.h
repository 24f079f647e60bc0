#pragma once
// The run controller: the commands of a run (start, moves and the line advance, pause, death, the
// continue, game over, restart) over the parts that do the work: RunState (where the run stands),
// Track and its LineGenerator, PaletteDirector (the colours), PickupEffects, BoostFlight and
// ContinueFlow, with the scene's objects it commands in RunParts and the how-to-play hint in
// ControlInstructions. It owns them all and registers itself as the scene's RunContext, and Track,
// PickupEffects and ContinueFlow as services of their own. One game scene holds the menu and the run;
// each restart reloads it.

#include "track/PaletteDirector.h"
#include "achievements/Achievements.h"
#include "pickups/PickupEffects.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "game/BoostFlight.h"
#include "game/ContinueFlow.h"
#include "game/ControlInstructions.h"
#include "game/ExitPrompt.h"
#include "game/GameOverController.h"
#include "run/GameModel.h"
#include "run/RunContext.h"
#include "run/RunEvents.h"
#include "game/RunBookkeeping.h"
#include "game/RunParts.h"
#include "run/RunState.h"
#include "screens/PopupRegistry.h"
#include "track/LineGenerator.h"
#include "track/Track.h"

#include <string>
#include <vector>

namespace zv {

class CameraController;
class Template;

class GameController : public Component, public RunContext {
    ZV_COMPONENT(GameController)
public:
    GameController();

    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    // --- development switches ---
    bool deletePrefs = false;
    bool devBuild = false;

    RunParts parts;
    const Template* explosionParticlesTemplate = nullptr;

    // --- tuning ---
    int32_t linesAhead = 6;
    std::vector<std::string> diamondSprites;  // picture of a diamond by value: index value - 1
    int32_t gamesTillAskForControlMethod = 3;
    // Seconds from the end of a run to the next one, for the autoplayer (and a scene without results).
    float returnToTitleDelay = 2.0f;
    // The first runs of a new player that restart without the results.
    int32_t gameWithoutGameOverPopup = 3;

    CameraController* cameraController = nullptr;

    // --- the parts ---
    RunState& state() { return state_; }
    const RunState& state() const { return state_; }
    Track& track() { return track_; }
    const Track& track() const { return track_; }
    LineGenerator& generator() { return generator_; }
    PaletteDirector& palette() { return palette_; }
    PickupEffects& pickups() { return pickups_; }
    BoostFlight& boost() { return boost_; }
    ContinueFlow& continueFlow() { return continue_; }
    ControlInstructions& instructions() { return instructions_; }
    // The quit question is open.
    bool isExitPromptShown() const { return exitPrompt_.isShown(); }
    PopupRegistry& popups() { return popups_; }

    // --- RunContext ---
    bool isPlaying() const override { return state_.isPlaying(); }
    bool isGameStarted() const override { return state_.gameStarted; }
    bool isGameOver() const override { return state_.gameOverState; }
    bool isGamePaused() const override { return state_.pauseGameState; }
    bool isInGameSoundMuted() const override { return state_.muteInGameSound; }
    GameObject& runObject() override { return gameObject(); }
    SquareController* getSquare() const override { return parts.square.get(); }
    const LevelConfig& getCurrentLevel() const override { return state_.currentLevel; }
    int32_t getCurrentLine() const override { return state_.currentLine; }
    const ColorPalette& getCurrentPalette() const override { return palette_.currentPalette(); }
    float getRunTimer() const override { return state_.runTimer; }
    bool isBoosting() const override;
    bool isDevBuild() const override { return devBuild; }
    RunEvents& events() override { return events_; }

    // Enters level index (out of range: the first): its camera sway and, from the next line, its looks.
    void startLevel(int32_t index);
    // Lines 0 to 6 of a new run; then line n when it is the next one.
    void generateStartLines() { generator_.generateStartLines(); }
    void addNewLine(int32_t n) { generator_.addNewLine(n); }

    // --- moves and line advance ---
    // A move up-left / up-right, when the player has control (buffered while the square is in the air).
    void moveLeft() override;
    void moveRight() override;
    void inputModeChanged() override { instructions_.update(); }
    void pickUp(Pickups kind, GameObject& item) override;
    void helmetHit() override;
    // The square reached the next line (a move or a boost): generation, colours, score, checks.
    void nextLine() override;
    // Remembers the square's brick as where a continue revives it, when the brick is harmless.
    void updateSafePosition();

    // --- run commands ---
    void startGame(GameModel::GameMode gameMode) override;
    // Fades out and reloads the game scene in this mode (Undefined: the title).
    void restartGame(GameModel::GameMode gameMode) override;
    // The square died (the cause is already in GameStats): control, camera and music stop, and the
    // continue offer or the end of the run follows.
    void gameOver();
    // The square dropped into a gap; ignored in god mode.
    void fall();
    void explodeSquare() override;
    // Pausing a run that is over, or resuming one that is not paused, does nothing.
    void pauseGame() override;
    void unpauseGame() override;
    void pauseGameUnderPopup() override;
    void startBoost() override { boost_.start(); }
    void endBoost() override;
    // The continue offer was withdrawn (or never made): the run ends for good.
    void endRun();
    // Skips the title: the camera jumps to the square and the title hides (a restart in a mode).
    void fastForwardMenu();

private:
    void move(bool right);
    // A line reached over a gap is a fall.
    void checkGameOver();
    void increaseScore();
    void waitAndGiveInput(float waitTime);
    // Offers the control-method chooser before the run that the count says (gamesTillAskForControlMethod).
    void askForControlMethod();
    // The title gives way to the run (not to the demonstration run behind it).
    void hideTitle();
    void pause(bool withPauseScreen);
    Task explodeSequence();
    Task giveInputSequence(float waitTime);
    Task restartSequence(float wait);
    // The back key, in one place: the pop-up on top, else the pause screen during play, else the open
    // full screen, else the exit question.
    void handleBackKey();
    // The window's close request: the exit question (a second request while it is open quits).
    void handleCloseRequest();
    // The run is over for good: its record, a quiet moment for the store, runEnded.
    void closeRun();
    // The run's end to achievements, the boards and analytics (once a run).
    void reportRun();
    void recordRun();

    RunState state_;
    Track track_;
    LineGenerator generator_;
    PaletteDirector palette_;
    PickupEffects pickups_;
    BoostFlight boost_;
    ContinueFlow continue_;
    GameOverController gameOver_;
    ControlInstructions instructions_;
    ExitPrompt exitPrompt_;
    PopupRegistry popups_;
    RunEvents events_;
    RunBookkeeping bookkeeping_{events_};
    // The mode unlocks, hearing this run's lines and ends.
    Achievements achievements_;
    std::string levelsFile_ = "content/levels.json";
    bool runRecorded_ = false;
    bool runBegun_ = false;  // a run was started in this scene (recorded at quit when not yet)
    bool restarting_ = false;
    bool runReported_ = false;
};

}  // namespace zv
