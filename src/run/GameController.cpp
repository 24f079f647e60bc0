/*
 * Runs a game from scene start to the reload after its end, keeping the player's place as a line
 * number and a slot. A move changes the slot and calls nextLine(), which advances level, colours
 * and track, tests for a fall and then scores. Deaths meet in gameOver(), which leads through an
 * offer to continue either to continueSequence(), back at the last harmless brick, or to endRun()
 * and a fresh scene. The flags gameStarted, gameOverState and pauseGameState decide which of these
 * steps may act.
 */
#include "run/GameController.h"

#include "hazards/ObstacleDestroyer.h"
#include "hud/BoostButton.h"
#include "screens/ContinueGameController.h"
#include "scoring/GameStats.h"
#include "hud/Hand.h"
#include "pickups/PickupControllers.h"
#include "skills/SkillsModel.h"
#include "pickups/TimedEffects.h"
#include "scoring/ScoreModel.h"
#include "scoring/TimeCheckpoint.h"
#include "scoring/TimeModel.h"
#include "platform/services/App.h"

#include <algorithm>
#include <cmath>
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Dialog.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "platform/services/Localisation.h"
#include "platform/core/Log.h"
#include "platform/scene/Material.h"
#include "platform/scene/Scene.h"
#include "platform/store/Settings.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/services/RewardedVideo.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/core/Time.h"
#include "progress/DiamondsModel.h"
#include "audio/AudioManager.h"
#include "platform/core/DateTime.h"
#include "progress/Prefs.h"
#include "camera/CameraController.h"
#include "effects/Fading.h"
#include "run/InputController.h"
#include "run/RunOptions.h"
#include "dev/RunReport.h"
#include "dev/TrackDump.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"
#include "effects/FlashBang.h"
#include "hud/ScoreCounterView.h"
#include "screens/TitleController.h"

namespace zv {

ZV_REGISTER_COMPONENT(GameController)


GameController::GameController() : generator_(*this) {}

void GameController::load(FieldReader& r) {
    r.read("deletePrefs", deletePrefs);
    r.read("devBuild", devBuild);
    r.readComponent("square", square);
    r.readComponent("menuController", menuController);
    r.readComponent("scoreModel", scoreModel);
    r.readComponent("timeModel", timeModel);
    r.readComponent("scoreCounter", scoreCounter);
    r.readComponent("flashBang", flashBang);
    r.readComponent("diamondsModel", diamondsModel);
    r.readComponent("skillsModel", skillsModel);
    r.readComponent("continueGameController", continueGameController);
    r.readComponent("speedParticles", speedParticles);
    r.readTemplate("bombExplosionTemplate", bombExplosionTemplate);
    r.readTemplate("diamondFloatingTextTemplate", diamondFloatingTextTemplate);
    r.readTemplate("diamondTemplate", diamondTemplate);
    r.readTemplate("bombTemplate", bombTemplate);
    r.readTemplate("zoomTemplate", zoomTemplate);
    r.readTemplate("magnetTemplate", magnetTemplate);
    r.readTemplate("diamondRushTemplate", diamondRushTemplate);
    r.readTemplate("hatPickup", hatPickup);
    r.readTemplate("scoreMark", scoreMark);
    r.readTemplate("highscoreLine", highscoreLine);
    r.readTemplate("timeCheckpointLineTemplate", timeCheckpointLineTemplate);
    r.readTemplate("timeMainCheckpointLineTemplate", timeMainCheckpointLineTemplate);
    r.readTemplate("spikesTemplate", spikesTemplate);
    r.readTemplate("movingSpikesTemplate", movingSpikesTemplate);
    r.readTemplate("explosionParticlesTemplate", explosionParticlesTemplate);
    r.readTemplate("helmetTemplate", helmetTemplate);
    r.readObject("squareGameObject", squareGameObject);
    r.readObject("cameraGameObject", cameraGameObject);
    r.readObject("instructionsGameObject", instructionsGameObject);
    r.readObject("tapInstructionsGameObject", tapInstructionsGameObject);
    r.readObject("swipeInstructionsGameObject", swipeInstructionsGameObject);
    r.read("linesAhead", linesAhead);
    r.read("diamondSprites", diamondSprites);
    r.read("gamesTillAskForControlMethod", gamesTillAskForControlMethod);
    r.read("gameWithoutGameOverPopup", gameWithoutGameOverPopup);
    r.read("returnToTitleDelay", returnToTitleDelay);
    r.read("levels", levelsFile_);
    if (linesAhead != 6) {
        // The generator only accepts the next line, and the moves ask for the line six above.
        r.error("linesAhead", "6");
        linesAhead = 6;
    }
}

void GameController::awake() {
    if (deletePrefs) {
        Settings::store().deleteAll();
        Settings::store().flush();
    }
    gameObject().scene().addService(*this);
    gameObject().scene().services().add<RunContext>(*this, handle());
    App::keepScreenOn(true);
    if (auto* fading = gameObject().getComponent<Fading>()) {
        fading->fadeSpeed = 1.0f;
        fading->fadeDir = -1;
    }
    // Loaded before start() runs, which picks the first level and its palette straight out of this
    // table.
    track = LevelTable::load(levelsFile_);
}


// ---------------------------------------------------------------- track queries

bool GameController::isBrick(int32_t n, int32_t slot) const {
    // A slot beside the track or a line that does not exist yet counts as having no brick, so
    // callers may ask about slot -1 or 4 without a check of their own.
    if (slot < 0 || slot > 3 || n < 0 || static_cast<size_t>(n) >= lines.size()) return false;
    return lines[static_cast<size_t>(n)].bricks[static_cast<size_t>(slot)] != GameModel::BRICK_NONE;
}

bool GameController::isHarmlessBrick(int32_t n, int32_t slot) const {
    if (slot < 0 || slot > 3 || n < 0 || static_cast<size_t>(n) >= lines.size()) return false;
    int32_t b = lines[static_cast<size_t>(n)].bricks[static_cast<size_t>(slot)];
    // Stricter than isBrick(): other kinds of brick do hold the square, but they never become the
    // place where it is revived.
    return b == GameModel::BRICK_NORMAL || b == GameModel::BRICK_MOVING_SPIKE;
}

int32_t GameController::getLineLevelNumber(int32_t n) const {
    int32_t count = static_cast<int32_t>(track.levels.size());
    if (GameModel::isTimeAttackGame()) return 0;
    if (GameModel::isHardGame()) return count - 1;
    int32_t sum = 0;
    for (int32_t k = 0; k < count; k++) {
        sum += track.levels[static_cast<size_t>(k)].duration;
        if (sum > n) return k;
    }
    // Past the end of the table the climb stays in the last, hardest level rather than starting over.
    return count - 1;
}

void GameController::startLevel(int32_t index) {
    // An index outside the table falls back to the first level.
    if (index < 0 || static_cast<size_t>(index) >= track.levels.size()) index = 0;
    currentLevelIndex = index;
    currentLevel = track.levels[static_cast<size_t>(index)];
    if (cameraController) {
        cameraController->minRotation = currentLevel.cameraRotationMin;
        cameraController->maxRotation = currentLevel.cameraRotationMax;
        cameraController->rotationSpeed = currentLevel.cameraRotationSpeed;
    }
}

bool GameController::isMainCheckpointLine(int32_t n) const {
    return GameModel::isTimeAttackGame() && TimeCheckpoint::isMainLine(n);
}

bool GameController::isBoosting() const {
    SquareController* sq = square.get();
    return sq && sq->isBoosting();
}

// ---------------------------------------------------------------- scene start and frame work

void GameController::start() {
    App::setTargetFrameRate(60);
    // Looked up before setZoom() and startLevel(), because both skip the camera without notice
    // while this is unset, and the first level's rotation limits would be lost.
    if (GameObject* cam = cameraGameObject.get()) cameraController = cam->getComponent<CameraController>();
    setZoom(false);
    startLevel(getLineLevelNumber(0));

    const ColorSet& set = track.colorSets[static_cast<size_t>(currentLevel.colorSetIndex)];
    lastColorPalette = set.colors[static_cast<size_t>(currentPaletteIndex) % set.colors.size()];
    // Both ends of the blend begin on the same palette, so nothing fades until nextLineColors()
    // picks another target.
    targetColorPalette = lastColorPalette;
    currentPalette = lastColorPalette.Clone();
    updateMaterialsColors();

    // The flag is cleared in the same step as the time is stored, so the scene loads that follow
    // leave the first launch time alone.
    if (Prefs::loadFirstRun() == 1) {
        Prefs::saveFirstRun(0);
        Prefs::saveFirstGameLaunchTime(DateTime::now());
    }

    // The mode outlives the scene: restartGame() sets it and then reloads, so Undefined arrives at
    // the title and the other modes go straight into a run.
    if (GameModel::isUndefinedGame()) {
        if (ScoreCounterView* c = scoreCounter.get()) c->hide();
        if (TitleController* title = menuController.get()) title->show();
        if (auto* audioManager = findService<AudioManager>()) audioManager->playMusicWithDelay(GameModel::GameMode::Undefined, 0.1f);
        Prefs::saveVisitedMainMenu(true);
    } else {
        fastForwardMenu();
        startGame(GameModel::gameMode);
    }
    useBombCountInSingleGame = 0;
    useMagnetInSingleGame = 0;
    collectDiamondUsingMagnet = 0;
}

namespace {
// Channels as the palettes keep them: whole 8-bit steps, truncated.
float truncate8(float v) { return std::floor(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }
Color truncate8(Color c) { return {truncate8(c.r), truncate8(c.g), truncate8(c.b), truncate8(c.a)}; }
ColorPalette truncate8(const ColorPalette& p) {
    return {truncate8(p.background),       truncate8(p.backgroundObjects), truncate8(p.foreground),
            truncate8(p.foregroundShadow), truncate8(p.foregroundAccent),  truncate8(p.foregroundDetails)};
}
// Blends and truncates red, green and blue but keeps from's alpha, so a decoration's transparency
// does not change with its depth. A channel going from 1 to 0 at t = 0.33 gives 0.67 * 255 =
// 170.85, kept as 170/255.
Color towards(Color from, Color to, float t) {
    Color c = truncate8(Color::lerp(from, to, t));
    return {c.r, c.g, c.b, from.a};
}
}  // namespace

void GameController::updateMaterialsColors() {
    PaletteMaterials& m = materials_;
    // The materials are fetched on the first call, and foreground alone tells whether that has
    // happened. The list fills the struct by position, so it has to follow the order of its
    // members.
    if (!m.foreground)
        m = {Materials::get("foreground"),         Materials::get("maskedForeground"),
             Materials::get("foregroundShadow"),   Materials::get("foregroundAccent"),
             Materials::get("foregroundDetails"),  Materials::get("background"),
             Materials::get("backgroundObjects1"), Materials::get("backgroundObjects2"),
             Materials::get("backgroundObjects3")};
    const ColorPalette& p = currentPalette;
    m.foreground->setColor(p.foreground);
    m.maskedForeground->setColor(p.foreground);
    m.foregroundShadow->setColor(p.foregroundShadow);
    m.foregroundAccent->setColor(p.foregroundAccent);
    m.foregroundDetails->setColor(p.foregroundDetails);
    m.background->setColor(p.background);
    // Three depths of background decoration, fading towards the background.
    m.backgroundObjects1->setColor(p.backgroundObjects);
    m.backgroundObjects2->setColor(towards(p.backgroundObjects, p.background, 0.33f));
    m.backgroundObjects3->setColor(towards(p.backgroundObjects, p.background, 0.66f));
    if (cameraController) cameraController->setBackground(p.background);
}

// Called once per line advance. With a colorChangeFrequency of 10, the tenth call since the last
// change moves to the next palette, and a set of three goes 0, 1, 2, 0. A new level skips the
// count and begins at palette 0 of its own set.
void GameController::nextLineColors(bool isNewLevel) {
    currentColorLine += 1;
    if (!isNewLevel && currentColorLine < currentLevel.colorChangeFrequency) return;
    int32_t next = isNewLevel ? 0 : currentPaletteIndex + 1;
    currentColorLine = 0;
    // The old target becomes the starting end of the next blend. Setting colorTimer to 0 below is
    // what makes updateCurrentPalette() work again.
    lastColorPalette = targetColorPalette;
    const ColorSet& set = track.colorSets[static_cast<size_t>(currentLevel.colorSetIndex)];
    if (next >= static_cast<int32_t>(set.colors.size())) next = 0;
    currentPaletteIndex = next;
    targetColorPalette = set.colors[static_cast<size_t>(next)];
    colorTimer = 0;
}

void GameController::updateCurrentPalette() {
    constexpr float BLEND_SECONDS = 1.5f;
    // Once a blend is over the materials are left alone, which saves setting them every frame. The
    // timer is advanced before t is taken, so the last step is clamped to 1 and lands on the
    // target; at 0.75 seconds t is 0.5.
    if (colorTimer >= BLEND_SECONDS) return;
    colorTimer += Time::deltaTime();
    float t = std::clamp(colorTimer / BLEND_SECONDS, 0.0f, 1.0f);
    currentPalette = truncate8(ColorPalette::lerp(lastColorPalette, targetColorPalette, t));
    updateMaterialsColors();
}

bool GameController::isZoomEnabled() const { return cameraController && cameraController->zoomEnabledState(); }

void GameController::setZoom(bool enabled) {
    if (cameraController) cameraController->setZoomEnabled(enabled);
}

void GameController::updateZoom() {
    // isZoomEnabled() is false without a camera controller, so the pointer may be used below. Time
    // spent paused, dead or waiting for the first move does not use up the zoom.
    if (!isZoomEnabled() || !gameStarted || gameOverState || pauseGameState) return;
    cameraFollowTimer += Time::deltaTime();
    if (cameraFollowTimer >= cameraController->zoomDuration()) {
        setZoom(false);
        if (SquareController* sq = square.get()) {
            sq->endCloud();
            sq->playZoomOutSound();
        }
    }
}

void GameController::fastForwardMenu() {
    GameObject* sq = squareGameObject.get();
    GameObject* cam = cameraGameObject.get();
    if (sq && cam) {
        Vec3 p = sq->transform().position();
        // Sets the camera 5 units above the square and keeps its own depth, for a run that begins
        // without the title.
        cam->transform().setPosition(Vec3{p.x, p.y + 5.0f, cam->transform().position().z});
    }
    if (TitleController* title = menuController.get()) title->hide();
}

void GameController::handleBackKey() {
    if (!Input::backReleased() || isExitDialogShown) return;
    InputController* input = findService<InputController>();
    // The key means three things, tried in this order: pause a run that takes input, resume a
    // paused one, and otherwise ask whether to quit. While that question is open the key is
    // ignored.
    if (input && input->isInputReceiver() && !pauseGameState) {
        pauseGame();
        return;
    }
    if (pauseGameState) {
        unpauseGame();
        return;
    }
    isExitDialogShown = true;
    // The answer may come after this scene has been replaced, so the callback holds a handle and
    // looks the controller up again instead of keeping a pointer to it.
    ObjectHandle self = handle();
    Dialog::ask(Localisation::get("EXIT_TITLE"), Localisation::get("EXIT_MESSAGE"), [self](bool yes) {
        if (yes) App::quit();
        if (GameObject* o = self.get())
            if (auto* gc = o->getComponent<GameController>()) gc->isExitDialogShown = false;
    });
}

void GameController::update() {
    handleBackKey();
    if (pauseGameState && !gameOverState && (Input::pointerUp() || Input::keyDown(Key::Enter) ||
                                             Input::keyDown(Key::Space))) {
        // The pause overlay: any tap or Enter goes back into the run.
        unpauseGame();
        // Leaves the frame here, so that the tap that resumes the run is not also taken as a move
        // by handleInput() below.
        return;
    }
    if (!gameOverState && !pauseGameState) {
        if (auto* inputController = findService<InputController>()) inputController->handleInput();
        updateCurrentPalette();
        updateZoom();
        // The clock stands still until the first move, and again after a revival, which clears
        // gameStarted.
        if (gameStarted) runTimer += Time::deltaTime();
        if (GameModel::isTimeAttackGame())
            if (ScoreCounterView* c = scoreCounter.get()) c->setText(GameModel::formatTimer(runTimer));
    }
    RunReport::instance().noteFrame(currentLine);
}

void GameController::onGUI() {
    if (pauseGameState && !gameOverState) {
        Gui::fillScreen(Color{0, 0, 0, 0.55f}, 50);
        Gui::text(Localisation::get("PAUSED_TEXT"), {Gui::CANVAS_WIDTH / 2, 860}, 120, Color::white(),
                  Gui::Align::Center, true, 51);
        Gui::text(Localisation::get("PAUSED_HINT_TEXT"), {Gui::CANVAS_WIDTH / 2, 1010}, 50,
                  Color{1, 1, 1, 0.85f}, Gui::Align::Center, true, 51);
    }
}

void GameController::onApplicationPause(bool paused) {
    // Desktop players expect a run to stop when the window loses focus.
    if (paused && isPlaying()) pauseGame();
}

void GameController::onApplicationQuit() {
    // The shared materials go back to the first palette, ready for the next start.
    const ColorSet& set = track.colorSets[static_cast<size_t>(track.levels[0].colorSetIndex)];
    currentPalette = set.colors[0];
    updateMaterialsColors();
    // A run broken off by quitting still reaches the report, as does a death still waiting at the
    // continue offer. One that is already recorded is not added twice.
    if (gameStarted && !runRecorded_) recordRun();
}

// ---------------------------------------------------------------- moves and line advance

void GameController::moveLeft() { move(false); }
void GameController::moveRight() { move(true); }

void GameController::move(bool right) {
    InputController* input = findService<InputController>();
    if (!input || !input->isInputReceiver()) return;
    SquareController* sq = square.get();
    if (!sq) return;
    if (sq->canMove()) {
        if (right) sq->moveRight();
        else sq->moveLeft();
        // The slot is counted on the line being left.
        bool odd = currentLine % 2 != 0;
        // Odd lines lie half a slot to the left of even ones. From an even line, right adds one
        // and left keeps the slot; from an odd line, right keeps it and left takes one off. Right
        // and then left from slot 1 of an even line gives 2 and then 1, the same column again. The
        // result may leave 0 to 3, which checkGameOver() treats as a fall.
        if (right && !odd) currentX += 1;
        if (!right && odd) currentX -= 1;
        // Has to follow the slot change, because nextLine() tests the brick at the new line and
        // the new slot together.
        nextLine();
        // Only a landing on a harmless brick moves the revival point; after any other landing the
        // earlier one stays.
        if (!gameOverState && isHarmlessBrick(currentLine, currentX)) updateSafePosition();
    } else if (!input->isBufferFull() && gameStarted) {
        // A press that the square cannot act on yet is kept, 1 for right and 0 for left. It is
        // dropped when the buffer is full or the run has not started.
        input->addToBuffer(right ? 1 : 0);
    }
}

void GameController::nextLine() {
    // A line advance is a quiet moment: the settings log is folded in there once it has grown.
    Settings::store().quietMoment();
    // A call made while currentLine is still negative only steps onto the track and does not start
    // the run. After a revival the next move comes through here again.
    if (currentLine >= 0 && !gameStarted) {
        if (TitleController* title = menuController.get()) title->hide();
        // The first move: the instructions have done their job.
        if (GameObject* o = instructionsGameObject.get()) o->setActive(false);
        gameStarted = true;
    }
    currentLine += 1;
    int32_t level = getLineLevelNumber(currentLine);
    // Only a higher number starts a level, so a revival that steps back across a level border does
    // not set off the change a second time. startLevel() has to run before nextLineColors(), which
    // reads the colour set and frequency of the current level.
    bool newLevel = level > currentLevelIndex;
    if (newLevel) startLevel(level);
    nextLineColors(newLevel);
    if (currentLine > 0) addNewLine(currentLine + linesAhead);
    checkGameOver();
    // A fall sets gameOverState inside checkGameOver(), so the fatal step earns no point and plays
    // no score or checkpoint sound.
    if (gameOverState) return;
    if (currentLine > 0 && (GameModel::isNormalGame() || GameModel::isHardGame())) increaseScore();
    if (currentLine > 0 && GameModel::isTimeAttackGame() && currentLine % GameModel::LINES_PER_CHECKPOINT == 0)
        if (SquareController* sq = square.get()) sq->playScoreSound();
    if (isMainCheckpointLine(currentLine))
        if (SquareController* sq = square.get()) sq->playMainCheckpointSound();
}

void GameController::checkGameOver() {
    // A boost carries the square over gaps, so the track below is not tested until it ends.
    if (isBoosting()) return;
    if (currentLine < 0 || static_cast<size_t>(currentLine) >= lines.size()) return;
    // The slot's range is tested first, because a slot outside 0 to 3 would index past the line's
    // bricks. Both cases end in the same fall.
    if (currentX < 0 || currentX > 3 ||
        lines[static_cast<size_t>(currentLine)].bricks[static_cast<size_t>(currentX)] == GameModel::BRICK_NONE)
        fall();
}

void GameController::increaseScore() {
    if (ScoreModel* sm = scoreModel.get()) {
        sm->addScore(1);
        if (ScoreCounterView* c = scoreCounter.get()) c->setText(std::to_string(sm->getScore()));
    }
    if (!isBoosting() && currentLine % GameModel::LINES_PER_SCORE == 0)
        if (SquareController* sq = square.get()) sq->playScoreSound();
}

// Saves line, slot, colour count and the square's own position together. continueSequence()
// restores them as a set, so saving only some would leave the counters and the square in different
// places.
void GameController::updateSafePosition() {
    if (!isHarmlessBrick(currentLine, currentX)) return;
    if (SquareController* sq = square.get()) sq->resetLastPosition();
    lastX = currentX;
    lastColorLine = currentColorLine;
    lastLineNumber = currentLine;
}

// ---------------------------------------------------------------- run commands

void GameController::startGame(GameModel::GameMode gameMode) {
    GameModel::gameMode = gameMode;
    if (ScoreCounterView* c = scoreCounter.get()) {
        c->setText(GameModel::isTimeAttackGame() ? "00:00:00" : "0");
        c->show();
    }
    // The stored count rises by one with each start and stops one above the limit. With a limit of
    // 3 it goes 0, 1, 2, 3, 4 and then stays at 4.
    int32_t n = Prefs::loadAskForControlMethod();
    if (n < gamesTillAskForControlMethod) Prefs::saveAskForControlMethod(n + 1);
    else if (n == gamesTillAskForControlMethod) {
        // The control-method chooser comes with the settings screen; until then the count is kept.
        Prefs::saveAskForControlMethod(n + 1);
    }
    startLevel(getLineLevelNumber(0));
    TrackDump::instance().beginRun();
    generateStartLines();
    if (cameraController) {
        cameraController->target = squareGameObject;
        cameraController->clamp = true;
    }
    if (TitleController* title = menuController.get()) title->hide();
    muteInGameSound = false;
    waitAndGiveInput(0.5f);
    showControlInstructions();
    if (SquareController* sq = square.get()) sq->setSquareTemplate(0, true);
    if (SkillsModel* sk = skillsModel.get()) sk->setupParameters();
    if (SkillsModel::shieldDurability > 0) wearShield();
    if (auto* hand = findService<Hand>()) hand->initBackpack();
    if (findService<BoostButton>() && skillsModel && skillsModel->getBoostDistance() > 0 && findService<BoostButton>()->canShow())
        findService<BoostButton>()->show();
    nextLine();
    if (auto* audioManager = findService<AudioManager>()) audioManager->playMusicWithDelay(gameMode, 0.1f);
    runRecorded_ = false;
    continueUsed_ = false;
    // Cleared here but not on a revival, so a second death in the same run goes straight to
    // endRun().
    continueOffered_ = false;
}

void GameController::waitAndGiveInput(float waitTime) { startCoroutine(giveInputSequence(waitTime)); }

Task GameController::giveInputSequence(float waitTime) {
    co_await waitSeconds(waitTime);
    // A death or a boost in the meantime keeps control away from the player.
    if (gameOverState || isBoosting()) co_return;
    if (InputController* input = findService<InputController>()) input->setInputReceiver(true);
}

void GameController::showControlInstructions() {
    if (GameObject* o = instructionsGameObject.get()) o->setActive(true);
    updateControlInstructions();
}

void GameController::updateControlInstructions() {
    InputController* inputController = findService<InputController>();
    // Without an input controller the swipe instructions are the ones shown.
    bool tap = inputController && inputController->isTapMode();
    if (GameObject* o = tapInstructionsGameObject.get()) o->setActive(tap);
    if (GameObject* o = swipeInstructionsGameObject.get()) o->setActive(!tap);
}

void GameController::gameOver() {
    // An explosion reaches this a frame late, so a fall may have come first. The second call stops
    // here, which keeps the records from being saved and the end sequence from being started
    // twice.
    if (gameOverState) return;
    if (auto* boostButton = findService<BoostButton>()) boostButton->hide();
    if (InputController* input = findService<InputController>()) input->setInputReceiver(false);
    gameOverState = true;
    pauseGameState = false;  // a run is never left over and paused
    if (GameModel::isTimeAttackGame())
        if (TimeModel* tm = timeModel.get()) tm->saveTimerRecords();
    setZoom(false);
    // The camera lets go of the square here and is given its target back by continueSequence().
    if (cameraController) cameraController->target.reset();
    if (auto* audioManager = findService<AudioManager>()) audioManager->pauseMusic();
    muteInGameSound = true;
    if (GameObject* o = instructionsGameObject.get()) o->setActive(false);
    endOfRunWithoutScreens();
}

void GameController::endOfRunWithoutScreens() {
    // From line 10 on, once a run, the continue offer comes first (a moment after the death).
    if (!continueOffered_ && currentLine >= 10 && continueGameController) {
        continueOffered_ = true;
        startCoroutine(offerContinueSequence());
        return;
    }
    endRun();
}

Task GameController::offerContinueSequence() {
    co_await waitSeconds(0.8f);
    // A revival during the wait has cleared the flag, and an offer would then cover a running
    // game.
    if (!gameOverState) co_return;
    if (ContinueGameController* offer = continueGameController.get()) offer->show();
    else endRun();
}

void GameController::endRun() {
    recordRun();
    // The end of a run is a quiet moment: fold the settings log into the store, so it never grows long.
    Settings::store().checkpoint();
    startCoroutine(restartSequence(returnToTitleDelay));
}

Task GameController::restartSequence(float wait) {
    co_await waitSeconds(wait);
    // The autoplayer plays the same mode again; a player goes back to the title.
    restartGame(RunReport::instance().autoplay ? GameModel::gameMode : GameModel::GameMode::Undefined);
}

void GameController::recordRun() {
    // Both endRun() and onApplicationQuit() come here, and the first one wins. startGame() and a
    // revival clear the flag, so the next end is recorded again.
    if (runRecorded_) return;
    runRecorded_ = true;
    RunRecord r;
    r.mode = GameModel::getGameModeName();
    r.score = scoreModel ? scoreModel->getScore() : 0;
    // The counter can still be negative before the first step onto the track; the report starts at
    // 0.
    r.line = std::max(0, currentLine);
    GameStats* gameStats = findService<GameStats>();
    r.deathCause = gameStats ? gameStats->runDeathCause : "unknown";
    r.runTime = runTimer;
    r.diamonds = gameStats ? gameStats->runPickupDiamond : 0;
    RunReport::instance().addRun(r);
}

void GameController::fall() {
    if (RunOptions::god) return;
    // Set before gameOver(), because on an early death that call runs straight through to
    // recordRun(), which reads the cause. With god on neither happens, and nextLine() goes on to
    // score as usual.
    GameStats::setDeathCause(GameStats::DEATH_CAUSE_FALL);
    gameOver();
    if (SquareController* sq = square.get()) sq->fall();
}

void GameController::explodeSquare() {
    if (RunOptions::god) return;
    startCoroutine(explodeSequence());
}

Task GameController::explodeSequence() {
    co_await nextFrame();
    SquareController* sq = square.get();
    if (SquareSprite* sprite = sq ? sq->sprite() : nullptr) {
        Vec3 at = sprite->transform().position();
        if (explosionParticlesTemplate) gameObject().scene().instantiate(*explosionParticlesTemplate, at);
        sprite->vanish();
    }
    if (sq) sq->playExplodeSound();
    // Comes after the sound has been started, since gameOver() sets muteInGameSound.
    gameOver();
}

// ---------------------------------------------------------------- pickups and their effects

void GameController::pickupDiamondAndDestroy(GameObject& diamond) {
    int32_t v = currentLevel.diamondValue;
    Vec3 p = diamond.transform().position();
    showDiamondFloatingText("+" + std::to_string(v), p.x, p.y, p.z);
    // A pickup is removed together with the object that wraps it. One that hangs directly under
    // the controller's own object is removed alone, since destroying that parent would take the
    // whole controller with it.
    GameObject* pickup = diamond.parent() && diamond.parent() != &gameObject() ? diamond.parent() : &diamond;
    gameObject().scene().destroy(pickup);
    if (DiamondsModel* w = diamondsModel.get()) w->addDiamonds(v);
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupDiamond += v;
    MagnetModel* magnetModel = findService<MagnetModel>();
    // Counts pieces and not their worth: with the magnet active, a diamond of value 5 adds 5 to
    // runPickupDiamond but 1 here.
    if (magnetModel && magnetModel->isActive()) collectDiamondUsingMagnet += 1;
}

void GameController::showDiamondFloatingText(const std::string& text, float x, float y, float z) {
    if (!diamondFloatingTextTemplate) return;
    GameObject* o = gameObject().scene().instantiate(*diamondFloatingTextTemplate, Vec3{x, y, z});
    if (!o) return;
    if (auto* t = o->getComponentInChildren<TextRenderer>()) t->text = text;
}

void GameController::pickupEye(GameObject& eye) {
    setZoom(true);
    // A second eye taken during a zoom starts the full duration again.
    cameraFollowTimer = 0;
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupZoom += 1;
    collectPickup(eye.parent() && eye.parent() != &gameObject() ? *eye.parent() : eye);
}

void GameController::pickupHat(GameObject& hat) {
    AudioManager::oneShot("woosh");
    collectPickup(hat.parent() && hat.parent() != &gameObject() ? *hat.parent() : hat);
    // With a skill value of 2, pickups take the durability from 0 to 1 to 2, where it stays, and a
    // durability of 3 is left at 3. Without a skills model most is 0 and nothing is added.
    int32_t most = skillsModel ? skillsModel->getShieldDurability() : 0;
    // A helmet pickup adds a hit up to the shield skill's value, and never takes one away.
    SkillsModel::shieldDurability = std::max(SkillsModel::shieldDurability,
                                             std::min(most, SkillsModel::shieldDurability + 1));
    SquareController* sq = square.get();
    // With a helmet already on, a pickup only raises the count.
    if (SkillsModel::shieldDurability > 0 && sq && !sq->isWearingShield()) wearShield();
}

void GameController::pickupBomb(GameObject& bomb) {
    if (auto* gameStats = findService<GameStats>()) gameStats->runPickupBomb += 1;
    if (auto* hand = findService<Hand>()) hand->takeItem(Hand::Items::Bomb);
    collectPickup(bomb.parent() && bomb.parent() != &gameObject() ? *bomb.parent() : bomb);
    AudioManager::oneShot("woosh");
}

void GameController::useBomb() {
    if (auto* gameStats = findService<GameStats>()) gameStats->runUseBomb += 1;
    if (FlashBang* f = flashBang.get()) f->flash();
    SquareController* sq = square.get();
    if (sq) {
        sq->playBombSound();
        Vec3 p = sq->transform().position();
        showBombExplosion(p.x, p.y + 0.5f, -9.0f);
    }
    ObstacleDestroyer::destroyAllObstacles();
    // The lines already on the track were just cleared; the counter keeps the next ones clear. A range
    // shorter than the lines ahead clears nothing more (a negative counter would clear for ever).
    int32_t range = skillsModel ? skillsModel->getBombRange() : 0;
    // With six lines ahead, a range of 10 leaves 4 more lines to clear and a range of 4 leaves
    // none. A larger count from an earlier bomb is kept, not added to: 5 stays 5 when the new
    // value is 4.
    clearLinesCounter = std::max(clearLinesCounter, std::max(0, range - linesAhead));
    useBombCountInSingleGame += 1;
}

void GameController::showBombExplosion(float x, float y, float z) {
    if (bombExplosionTemplate) gameObject().scene().instantiate(*bombExplosionTemplate, Vec3{x, y, z});
}

void GameController::wearShield() {
    if (SquareController* sq = square.get()) sq->wearShield(helmetTemplate);
}

void GameController::onDestroyHelmet() {
    if (FlashBang* f = flashBang.get()) f->flash();
}

void GameController::generateDiamondsOnEveryEmptyBrick() {
    for (int32_t n = std::max(0, currentLine); n <= currentLine + linesAhead; n++) {
        if (static_cast<size_t>(n) >= lines.size()) break;
        for (int32_t s = 0; s < 4; s++) {
            // Gaps and slots that already hold a pickup are passed over. The result is stored in
            // the line below, so a second rush does not fill the same slot twice.
            if (!isBrick(n, s) || lines[static_cast<size_t>(n)].pickups[static_cast<size_t>(s)] != Pickups::none) continue;
            Pickups p = generator_.tryGeneratePickup(n, s, true);
            lines[static_cast<size_t>(n)].pickups[static_cast<size_t>(s)] = p;
            showDiamondFloatingText("", getBrickX(n, s), getBrickY(n), 0);
        }
    }
}

void GameController::diamondRushPickedUp() {
    if (SquareController* sq = square.get()) sq->playMainCheckpointSound();
    if (auto* diamondRushModel = findService<DiamondRushModel>()) diamondRushModel->startEffect();
    generateDiamondsOnEveryEmptyBrick();
}

// ---------------------------------------------------------------- boost

void GameController::startBoost() {
    SquareController* sq = square.get();
    if (!sq || !skillsModel) return;
    float x = sq->transform().position().x;
    // The boost heads for a column of the even grid, so from an odd line the square shifts by half
    // a slot towards the middle, with 0 counted as left. x = -6 becomes -3 with the slot kept, and
    // x = 6 becomes 3 with the slot one lower. Changing x without the slot would make
    // checkGameOver() test the wrong brick after landing.
    if (currentLine % 2 != 0) {
        if (x <= 0) {
            destinationPositionX = x + 3;
            // The slot does not change: from slot s of an odd line, x + 3 is slot s of the even grid.
        } else {
            currentX -= 1;
            destinationPositionX = x - 3;
        }
    } else {
        destinationPositionX = x;
    }
    int32_t linesUp = skillsModel->getBoostDistance();
    boostToLine = linesUp;
    if (InputController* in = findService<InputController>()) in->setInputReceiver(false);
    sq->startBoost(linesUp, destinationPositionX);
    if (ParticleSystem* p = speedParticles.get()) p->play();
    if (FlashBang* f = flashBang.get()) f->flash();
    if (cameraController) cameraController->boostOn();
    if (auto* audioManager = findService<AudioManager>()) audioManager->playSoundWithDelay("boost", 0.2f, true);
}

void GameController::endBoost() {
    // A run that ended during the boost must not get its controls back.
    if (InputController* in = findService<InputController>()) in->setInputReceiver(!gameOverState);
    if (SquareController* sq = square.get()) sq->endBoost();
    if (auto* audioManager = findService<AudioManager>()) audioManager->stopSound("boost");
    if (ParticleSystem* p = speedParticles.get()) p->stop();
    if (FlashBang* f = flashBang.get()) f->flash();
    if (cameraController) cameraController->boostOff();
    // The landing brick becomes the revival point if it is harmless; otherwise the earlier point
    // stays.
    if (isHarmlessBrick(currentLine, currentX)) updateSafePosition();
}

// ---------------------------------------------------------------- continue after death

int32_t GameController::getContinueCost() const {
    // nextLine() adds no points in time attack, so there the line reached sets the price.
    int32_t x = GameModel::isTimeAttackGame() ? currentLine : (scoreModel ? scoreModel->getScore() : 0);
    // Halves go to the even neighbour: 5 costs 2, 7 costs 4.
    return static_cast<int32_t>(std::nearbyint(GameModel::CONTINUE_COST_MULTIPLIER * static_cast<float>(x)));
}

bool GameController::canContinueForDiamonds() const {
    // A balance equal to the cost is enough: 2 diamonds pay for a cost of 2.
    return diamondsModel && diamondsModel->diamonds() - getContinueCost() >= 0;
}

void GameController::continueGameForDiamonds() {
    // Also makes sure that diamondsModel is set before it is used below.
    if (!canContinueForDiamonds()) return;
    diamondsModel->removeDiamonds(getContinueCost());
    muteInGameSound = false;
    continueUsed_ = true;
    waitAndContinueGame(0.5f);
}

void GameController::continueGameForVideo() {
    ObjectHandle self = handle();
    // Both callbacks look the controller up through its handle, as the scene may be gone by then.
    // The reward sets continueUsed_, so a close reported after it does not end a run that is about
    // to be revived.
    bool shown = RewardedVideo::show([self] {
        if (GameObject* o = self.get())
            if (auto* gc = o->getComponent<GameController>()) gc->handleContinueGameVideoResult();
    }, [self] {
        // Closed early or failed: no revival, and no dead run left without a way on.
        if (GameObject* o = self.get())
            if (auto* gc = o->getComponent<GameController>(); gc && gc->gameOverState && !gc->continueUsed_) gc->endRun();
    });
    // With no video on screen there is nothing to wait for, so the run ends at once.
    if (!shown) endRun();
}

void GameController::handleContinueGameVideoResult() {
    if (auto* gameStats = findService<GameStats>()) gameStats->runContinueGameUsed = GameStats::CONTINUE_USED_ADS;
    muteInGameSound = false;
    continueUsed_ = true;
    waitAndContinueGame(0.5f);
}

void GameController::waitAndContinueGame(float waitTime) { startCoroutine(continueSequence(waitTime)); }

Task GameController::continueSequence(float waitTime) {
    co_await waitSeconds(waitTime);
    // The run may have stopped being over during the wait, and reviving it then would throw the
    // player back.
    if (!gameOverState) co_return;
    SquareController* sq = square.get();
    if (!sq) co_return;
    Vec3 safe = sq->getLastPosition();
    // Clears obstacles within 2 units of the revival point, so that the square is not hit the
    // moment it returns.
    ObstacleDestroyer::destroyNearbyObstacles(safe.x, safe.y, safe.z, 2.0f);
    gameOverState = false;
    // Holds the clock and the move buffer until the player's next move.
    gameStarted = false;
    pauseGameState = false;  // a revived run is never frozen
    runRecorded_ = false;
    if (InputController* in = findService<InputController>()) in->setInputReceiver(true);
    if (cameraController) cameraController->setTarget(squareGameObject, true);
    currentX = lastX;
    currentLine = lastLineNumber;
    currentColorLine = lastColorLine;
    sq->reanimate();
    // Hits that are left over from before the death are worn again.
    if (SkillsModel::shieldDurability > 0) wearShield();
    if (findService<AudioManager>()) {
        findService<AudioManager>()->stopAllSounds();
        findService<AudioManager>()->unPauseMusic();
    }
}

void GameController::restartGame(GameModel::GameMode gameMode) {
    GameModel::gameMode = gameMode;
    float speed = 3.0f;
    if (auto* fading = gameObject().getComponent<Fading>()) speed = fading->BeginFade(+1, 3.0f);
    // Loads the scene when the fade should be done: at a speed of 3 that is a third of a second.
    // Without a Fading component the same default wait applies.
    invoke(1.0f / speed, [] { App::loadScene("game"); });
}

void GameController::pauseGame() {
    if (gameOverState) return;
    pauseGameState = true;
    if (auto* audioManager = findService<AudioManager>()) audioManager->pauseMusic();
}

void GameController::unpauseGame() {
    // gameOver() clears the pause flag, so a late call stops here and does not bring back the
    // music that the death has paused.
    if (!pauseGameState) return;
    if (auto* audioManager = findService<AudioManager>()) audioManager->unPauseMusic();
    pauseGameState = false;
}

}  // namespace zv
