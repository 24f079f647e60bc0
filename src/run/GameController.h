#pragma once
// The run controller: the state of the run (mode, current line, level and palette, started / paused /
// over), the references every part of a run needs, and the operations that start, pause, end and
// restart runs. One game scene holds the menu and the run; each restart reloads it.
//
// Sections: registration and fields · track queries · moves and line advance · run commands · frame work.

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "track/ColorPalette.h"
#include "run/RunContext.h"
#include "run/RunEvents.h"
#include "run/GameModel.h"
#include "track/LevelTable.h"
#include "track/LineConfig.h"
#include "track/LineGenerator.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zv {

class CameraController;
class Material;
class ContinueGameController;
class DiamondsModel;
class Fading;
class ParticleSystem;
class SkillsModel;
class FlashBang;
class ScoreCounterView;
class ScoreModel;
class TimeModel;
class SquareController;
class Template;
class TitleController;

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

    // --- development switches ---
    bool deletePrefs = false;
    bool devBuild = false;

    // --- collaborators (set in the scene) ---
    Ref<SquareController> square;
    Ref<TitleController> menuController;
    Ref<ScoreModel> scoreModel;
    Ref<TimeModel> timeModel;
    Ref<ScoreCounterView> scoreCounter;
    Ref<FlashBang> flashBang;
    Ref<DiamondsModel> diamondsModel;
    Ref<SkillsModel> skillsModel;
    Ref<ContinueGameController> continueGameController;
    Ref<ParticleSystem> speedParticles;

    // --- templates ---
    const Template* diamondTemplate = nullptr;
    const Template* bombTemplate = nullptr;
    const Template* zoomTemplate = nullptr;
    const Template* magnetTemplate = nullptr;
    const Template* diamondRushTemplate = nullptr;
    const Template* hatPickup = nullptr;
    const Template* scoreMark = nullptr;
    const Template* highscoreLine = nullptr;
    const Template* timeCheckpointLineTemplate = nullptr;
    const Template* timeMainCheckpointLineTemplate = nullptr;
    const Template* spikesTemplate = nullptr;
    const Template* movingSpikesTemplate = nullptr;
    const Template* explosionParticlesTemplate = nullptr;
    const Template* helmetTemplate = nullptr;
    const Template* bombExplosionTemplate = nullptr;
    const Template* diamondFloatingTextTemplate = nullptr;

    // --- scene objects ---
    ObjectHandle squareGameObject;
    ObjectHandle cameraGameObject;
    ObjectHandle instructionsGameObject;
    ObjectHandle tapInstructionsGameObject;
    ObjectHandle swipeInstructionsGameObject;

    // --- tuning ---
    int32_t linesAhead = 6;
    std::vector<std::string> diamondSprites;  // picture of a diamond by value: index value - 1
    LevelTable track;                         // levels, brickSets, borderSets, colorSets
    int32_t gamesTillAskForControlMethod = 3;
    int32_t gameWithoutGameOverPopup = 3;
    // Seconds from the end of a run to the return to the title, until the game-over screen exists.
    float returnToTitleDelay = 2.0f;

    // --- run state ---
    CameraController* cameraController = nullptr;
    std::vector<LineConfig> lines;
    int32_t currentLine = -1;
    int32_t currentColorLine = -1;
    int32_t lastColorLine = 0;
    int32_t lastLineNumber = 0;
    int32_t lastX = 1;
    int32_t currentX = 1;
    float cameraFollowTimer = 0;
    float lastZoomLine = 0;
    bool pauseGameState = false;
    bool gameOverState = false;
    bool gameStarted = false;
    bool muteInGameSound = true;
    float colorTimer = 1;
    float runTimer = 0;
    bool isExitDialogShown = false;
    bool lastLineNarrow = false;
    int32_t boostToLine = 0;
    LevelConfig currentLevel;
    ColorPalette lastColorPalette;
    ColorPalette targetColorPalette;
    int32_t currentLevelIndex = 0;
    int32_t currentPaletteIndex = 0;
    ColorPalette currentPalette;
    int32_t clearLinesCounter = 0;
    int32_t useBombCountInSingleGame = 0;
    int32_t useMagnetInSingleGame = 0;
    int32_t collectDiamondUsingMagnet = 0;
    float destinationPositionX = 0;

    // --- queries ---
    bool isPlaying() const override { return gameStarted && !gameOverState && !pauseGameState; }
    bool isGameStarted() const override { return gameStarted; }
    bool isGameOver() const override { return gameOverState; }
    bool isGamePaused() const override { return pauseGameState; }
    bool isInGameSoundMuted() const { return muteInGameSound; }
    const LevelConfig& getCurrentLevel() const override { return currentLevel; }
    int32_t getCurrentLine() const override { return currentLine; }
    const ColorPalette& getCurrentPalette() const override { return currentPalette; }
    float getRunTimer() const override { return runTimer; }
    std::string getRunTimerText() const { return GameModel::formatTimer(runTimer); }
    bool isBoosting() const override;
    bool isDevBuild() const override { return devBuild; }
    RunEvents& events() override { return events_; }

    // --- track geometry (line n at y = 4n, slots 6 apart, odd lines shifted half a brick left) ---
    static float getLineStartX(int32_t n) { return (n % 2 != 0) ? -9.0f : -6.0f; }
    static float getBrickX(int32_t n, int32_t slot) { return getLineStartX(n) + 6.0f * static_cast<float>(slot); }
    static float getBrickY(int32_t n) { return 4.0f * static_cast<float>(n); }
    static Vec3 getBrickVector(int32_t n, int32_t slot, float z) { return {getBrickX(n, slot), getBrickY(n), z}; }
    bool isBrick(int32_t n, int32_t slot) const;
    bool isHarmlessBrick(int32_t n, int32_t slot) const;
    int32_t getLineLevelNumber(int32_t n) const;
    void startLevel(int32_t index);
    bool isMainCheckpointLine(int32_t n) const;

    // --- generation ---
    void generateStartLines() { generator_.generateStartLines(); }
    void addNewLine(int32_t n) { generator_.addNewLine(n); }
    LineGenerator& generator() { return generator_; }

    // --- moves and line advance ---
    void moveLeft();
    void moveRight();
    void nextLine();
    void checkGameOver();
    void increaseScore();
    void updateSafePosition();

    // --- run commands ---
    void startGame(GameModel::GameMode gameMode);
    void restartGame(GameModel::GameMode gameMode);
    void gameOver();
    void fall();
    void explodeSquare() override;
    void pauseGame();
    void unpauseGame();
    void showControlInstructions();
    void updateControlInstructions();
    void fastForwardMenu();
    void waitAndGiveInput(float waitTime);
    // --- camera, zoom and palettes ---
    void updateMaterialsColors();
    void nextLineColors(bool isNewLevel);
    void updateCurrentPalette();
    void updateZoom();
    bool isZoomEnabled() const;
    void setZoom(bool enabled);

    // --- pickups and their effects ---
    void pickupDiamondAndDestroy(GameObject& diamond);
    void showDiamondFloatingText(const std::string& text, float x, float y, float z);
    void pickupEye(GameObject& eye);
    void pickupHat(GameObject& hat);
    void pickupBomb(GameObject& bomb);
    void useBomb();
    void showBombExplosion(float x, float y, float z);
    void useMagnet() { useMagnetInSingleGame += 1; }
    void wearShield();
    void onDestroyHelmet();
    void generateDiamondsOnEveryEmptyBrick();
    void diamondRushPickedUp();

    // --- boost ---
    void startBoost();
    void endBoost();

    // --- continue after death ---
    int32_t getContinueCost() const;
    bool canContinueForDiamonds() const;
    void continueGameForDiamonds();
    void continueGameForVideo();
    void handleContinueGameVideoResult();
    void waitAndContinueGame(float waitTime);
    // The continue offer was withdrawn (or never made): the run ends for good.
    void endRun();
    bool continueUsed() const { return continueUsed_; }

    // Run records for the headless report (one per ended run).
    struct RunRecord {
        std::string mode;
        int32_t score = 0;
        int32_t line = 0;
        std::string deathCause;
        float runTime = 0;
        int32_t diamonds = 0;
    };

private:
    void move(bool right);
    Task explodeSequence();
    Task giveInputSequence(float waitTime);
    Task restartSequence(float wait);
    Task continueSequence(float waitTime);
    Task offerContinueSequence();
    void handleBackKey();
    void endOfRunWithoutScreens();
    void recordRun();

    LineGenerator generator_;
    RunEvents events_;
    std::string levelsFile_ = "content/levels.json";
    // The materials the palette colours, looked up once (the table keeps them for the whole session).
    struct PaletteMaterials {
        Material *foreground = nullptr, *maskedForeground, *foregroundShadow, *foregroundAccent, *foregroundDetails,
                 *background, *backgroundObjects1, *backgroundObjects2, *backgroundObjects3;
    } materials_{};
    bool runRecorded_ = false;
    bool continueUsed_ = false;
    bool continueOffered_ = false;
};

}  // namespace zv
