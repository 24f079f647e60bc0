#include "game/GameController.h"

#include "accessibility/AccessibilityOptions.h"

#include "audio/AudioManager.h"
#include "camera/CameraController.h"
#include "effects/Fading.h"
#include "game/ContinueGameController.h"
#include "hud/BoostButton.h"
#include "hud/Hand.h"
#include "hud/ScoreCounterView.h"
#include "pickups/DiamondRushModel.h"
#include "progression/MissionManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Gui.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "platform/services/App.h"
#include "platform/core/Localisation.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "input/InputController.h"
#include "looks/CharactersModel.h"
#include "looks/ShieldVisualModel.h"
#include "run/AttractMode.h"
#include "run/DevSwitches.h"
#include "run/RunObserver.h"
#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "scoring/TimeModel.h"
#include "screens/BackViewBehaviour.h"
#include "screens/PauseGamePopup.h"
#include "settings/SelectControlMethod.h"
#include "screens/Popup.h"
#include "menu/MainMenuController.h"
#include "skills/SkillsModel.h"
#include "square/SquareController.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(GameController)

GameController::GameController()
    : generator_(track_), palette_(track_.table, state_.currentLevel), pickups_(state_, track_, generator_),
      boost_(state_, track_), continue_(*this, state_), gameOver_(*this, state_, continue_) {}

void GameController::load(FieldReader& r) {
    r.read("deletePrefs", deletePrefs);
    r.read("devBuild", devBuild);
    // Either source is enough: the scene's field or the development switch.
    devBuild = devBuild || DevSwitches::devBuild;
    parts.load(r);
    pickups_.load(r);
    generator_.templates.load(r);
    r.readTemplate("explosionParticlesTemplate", explosionParticlesTemplate);
    instructions_.load(r);
    r.read("linesAhead", linesAhead);
    r.read("diamondSprites", diamondSprites);
    // Each name is the template of a diamond of that value (1, 2, 3, ...).
    for (size_t k = 0; k < diamondSprites.size(); k++) {
        // The position is the value: the third name lands at index 2 and is the look of a diamond
        // worth 3, so reordering the names changes what each value looks like.
        const Template* look = Templates::find(diamondSprites[k]);
        if (!look) r.error("diamondSprites", "names of diamond templates");
        generator_.templates.diamondLooks.push_back(look);
    }
    r.read("gamesTillAskForControlMethod", gamesTillAskForControlMethod);
    r.read("returnToTitleDelay", returnToTitleDelay);
    r.read("gameWithoutGameOverPopup", gameWithoutGameOverPopup);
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
    // A settings change made since the last scene (or before the first) holds from this scene's start.
    if (AccessibilityOptions* options = AccessibilityOptions::registered()) options->reload();
    Scene& scene = gameObject().scene();
    scene.addService(*this);
    scene.services().add<RunContext>(*this, handle());
    scene.services().add<Track>(track_, handle());
    scene.services().add<PickupEffects>(pickups_, handle());
    scene.services().add<ContinueFlow>(continue_, handle());
    scene.services().add<PopupRegistry>(popups_, handle());
    exitPrompt_.setPopup(parts.exitQuestion);
    App::setCloseHandler([this] { handleCloseRequest(); });
    App::keepScreenOn(true);
    if (auto* fading = gameObject().getComponent<Fading>()) {
        fading->fadeSpeed = 1.0f;
        fading->fadeDir = -1;
    }
    track_.load(levelsFile_);
    auto rushRunning = [] {
        auto* rush = findService<DiamondRushModel>();
        return rush && rush->isEffectActive();
    };
    auto dumpLine = [](const LineConfig& line, int32_t level, const char* hazard) {
        if (RunObserver* o = App::services().find<RunObserver>()) o->lineGenerated(line, level, hazard);
    };
    generator_.setRunInputs({parts.scoreModel, parts.timeModel, parts.skillsModel, [this] { return isBoosting(); },
                             rushRunning, handle(), dumpLine});
    continue_.endRun = [this] { endRun(); };
    gameOver_.setParts({parts.normalStatsController, parts.timeStatsController});
    gameOver_.gameWithoutGameOverPopup = gameWithoutGameOverPopup;
    gameOver_.closeRun = [this] { closeRun(); };
    gameOver_.reportRun = [this] { reportRun(); };
    gameOver_.restartGame = [this](GameModel::GameMode mode) { restartGame(mode); };
    bookkeeping_.attach(handle(), devBuild);
    achievements_.load();
    scene.services().add<Achievements>(achievements_, handle());
    achievements_.attach(*this, handle());
    if (auto* missions = App::services().find<MissionManager>()) missions->attach(events_, handle());
    // A revived run is a run again: its record is yet to be written.
    events_.revived.subscribe(handle(), [this] { runRecorded_ = false; });
}

void GameController::startLevel(int32_t index) {
    // With 12 levels, 11 is kept while 12 and -1 both become 0. The sign is tested first, as a
    // negative number cast to size_t would turn into a huge one.
    if (index < 0 || static_cast<size_t>(index) >= track_.table.levels.size()) index = 0;
    state_.currentLevelIndex = index;
    state_.currentLevel = track_.table.levels[static_cast<size_t>(index)];
    // The camera is only found in start() and may be missing; the level is then entered in the run
    // state alone.
    if (cameraController) {
        cameraController->minRotation = state_.currentLevel.cameraRotationMin;
        cameraController->maxRotation = state_.currentLevel.cameraRotationMax;
        cameraController->rotationSpeed = state_.currentLevel.cameraRotationSpeed;
    }
}

bool GameController::isBoosting() const {
    SquareController* sq = parts.square.get();
    return sq && sq->isBoosting();
}

void GameController::start() {
    App::setTargetFrameRate(60);
    // Looked up first, because the palette, the pickups, the boost and the continue flow are all
    // given this pointer below.
    if (GameObject* cam = parts.cameraGameObject.get()) cameraController = cam->getComponent<CameraController>();
    palette_.setCamera(cameraController);
    const RunParts& p = parts;
    pickups_.setParts(
        {p.square, p.flashBang, p.diamondsModel, p.skillsModel, cameraController, handle(), linesAhead, &events_});
    boost_.setParts({p.square, p.skillsModel, p.speedParticles, p.flashBang, cameraController});
    continue_.setParts({p.scoreModel, p.diamondsModel, p.continueGameController, p.square, p.squareGameObject,
                        cameraController, &palette_, &pickups_, &events_, p.flashBang});
    pickups_.setZoom(false);
    // A level is entered even for the title, since the first palette is shown behind the menu too.
    // It comes after the camera lookup, or the level's rotation settings would not reach the
    // camera.
    startLevel(track_.getLineLevelNumber(0));
    palette_.showFirstPalette();

    // The flag is cleared at once, so the launch time is written a single time and later reloads
    // leave it alone.
    if (Prefs::loadFirstRun() == 1) {
        Prefs::saveFirstRun(0);
        Prefs::saveFirstGameLaunchTime(DateTime::now());
    }
    // A random character or helmet look is drawn again for every run (each run reloads the scene).
    if (auto* characters = findService<CharactersModel>()) characters->initSelectedItem();
    if (auto* shields = findService<ShieldVisualModel>()) shields->initSelectedItem();

    // The mode is static and so survives the reload: restartGame() sets it in the old scene, and
    // here the new controller reads it to choose between the title and an immediate run.
    if (GameModel::isUndefinedGame()) {
        if (ScoreCounterView* c = parts.scoreCounter.get()) c->hide();
        if (MainMenuController* title = parts.menuController.get()) title->show();
        if (auto* audioManager = findService<AudioManager>()) audioManager->playMusicWithDelay(GameModel::GameMode::Undefined, 0.1f);
        // The menu counts as visited once a new player's first runs are behind them (they restart
        // without the results, the last of them back to here): before that, the first-runs rule holds.
        if (Prefs::loadGamesWithoutGameOverPopup() > gameWithoutGameOverPopup) Prefs::saveVisitedMainMenu(true);
    } else {
        // The camera has to jump before startGame() gives it a target, so that it starts following
        // from beside the square and not from its title position.
        fastForwardMenu();
        startGame(GameModel::gameMode);
    }
}

void GameController::fastForwardMenu() {
    GameObject* sq = parts.squareGameObject.get();
    GameObject* cam = parts.cameraGameObject.get();
    if (sq && cam) {
        Vec3 p = sq->transform().position();
        // Five units above the square with the camera's own depth kept: a square at x 2, y 1 puts
        // the camera at x 2, y 6.
        cam->transform().setPosition(Vec3{p.x, p.y + 5.0f, cam->transform().position().z});
    }
    if (MainMenuController* title = parts.menuController.get()) title->hide();
}

void GameController::handleBackKey() {
    if (!Input::backReleased()) return;
    // One press, one answer: whoever answers takes the press, so nothing else hears it.
    Input::consumeBack();
    // During the demonstration run the press only ends it (the attract controller hears every input).
    if (AttractMode::active) return;
    if (Popup* popup = popups_.currentPopup()) {
        popup->onBackButtonHandler();
        return;
    }
    // The platform's own dialog (a scene without the question pop-up) answers for itself.
    if (exitPrompt_.isShown()) return;
    InputController* input = findService<InputController>();
    if (input && input->isInputReceiver() && !state_.pauseGameState && !state_.gameOverState) {
        pauseGame();
        return;
    }
    if (BackViewBehaviour* view = popups_.currentBackView()) {
        view->onBackButtonHandler();
        return;
    }
    exitPrompt_.ask(handle());
}

void GameController::handleCloseRequest() {
    if (exitPrompt_.isShown()) {
        App::quit();
        return;
    }
    // The run is paused first so that it stands still behind the question. Answering no leaves it
    // paused.
    if (isPlaying() && !state_.pauseGameState) pauseGame();
    exitPrompt_.ask(handle());
}

void GameController::update() {
    // Comes before the state test below, so a press that pauses the run already stops input and
    // the timer in this same frame.
    handleBackKey();
    if (!state_.gameOverState && !state_.pauseGameState) {
        if (auto* inputController = findService<InputController>()) inputController->handleInput();
        palette_.updateCurrentPalette();
        pickups_.updateZoom();
        if (state_.gameStarted) state_.runTimer += Time::deltaTime();
        if (GameModel::isTimeAttackGame())
            if (ScoreCounterView* c = parts.scoreCounter.get()) c->setText(GameModel::formatTimer(state_.runTimer));
    }
    // Outside the test above: the observer hears of paused frames and frames after a death as
    // well.
    if (RunObserver* o = App::services().find<RunObserver>()) o->frame(state_.currentLine);
}

// Only the loss of focus is handled. On return the run stays paused until unpauseGame() is called.
void GameController::onApplicationPause(bool paused) {
    // Desktop players expect a run to stop when the window loses focus.
    if (paused && isPlaying()) pauseGame();
}

void GameController::onDestroy() { App::setCloseHandler(nullptr); }

void GameController::onApplicationQuit() {
    palette_.resetMaterials();
    // A run quit before its first move was begun all the same (its start was told): it is recorded too.
    if (runBegun_ && !runRecorded_) recordRun();
}

void GameController::moveLeft() { move(false); }
void GameController::moveRight() { move(true); }

void GameController::move(bool right) {
    InputController* input = findService<InputController>();
    if (!input || !input->isInputReceiver()) return;
    SquareController* sq = parts.square.get();
    if (!sq) return;
    if (sq->canMove()) {
        if (right) sq->moveRight();
        else sq->moveLeft();
        if (pickups_.zoomTimeLeft() > 0) events_.zoomedJump.emit();
        // The slot changes before the line does, because nextLine() tests the new slot on the new
        // line for a gap.
        state_.stepSlot(right);
        nextLine();
        // Tested after nextLine(), since this move may have been the fatal one: only a landing the
        // square survived can become the place of a revive.
        if (!state_.gameOverState && track_.isHarmlessBrick(state_.currentLine, state_.currentX)) updateSafePosition();
    } else if (!input->isBufferFull() && state_.gameStarted) {
        // A press in mid-air is kept for later. One made before the first move, or with the buffer
        // full, is dropped.
        input->addToBuffer(right ? 1 : 0);
    }
}

void GameController::helmetHit() {
    // The effect's own cleanup runs before the events, so listeners to a hit find it already done.
    pickups_.onDestroyHelmet();
    events_.helmetHit.emit();
    // The square has already taken the strength off: at none left the helmet breaks.
    if (SkillsModel::shieldDurability <= 0) events_.helmetBroken.emit();
}

void GameController::nextLine() {
    // A line advance is a quiet moment: the settings log is folded in there once it has grown.
    Settings::store().quietMoment();
    RunState& s = state_;
    if (s.currentLine >= 0 && !s.gameStarted) {
        hideTitle();
        // The first move: the instructions have done their job.
        instructions_.hide();
        s.gameStarted = true;
    }
    s.currentLine += 1;
    int32_t level = track_.getLineLevelNumber(s.currentLine);
    bool newLevel = level > s.currentLevelIndex;
    if (newLevel) startLevel(level);
    palette_.nextLineColors(newLevel);
    if (s.currentLine > 0) addNewLine(s.currentLine + linesAhead);
    checkGameOver();
    if (s.gameOverState) return;
    // Line 0 is where a run starts, not a line climbed to.
    if (s.currentLine > 0) events_.lineReached.emit(s.currentLine);
    if (s.currentLine > 0 && (GameModel::isNormalGame() || GameModel::isHardGame())) increaseScore();
    if (s.currentLine > 0 && GameModel::isTimeAttackGame() && s.currentLine % GameModel::LINES_PER_CHECKPOINT == 0)
        if (SquareController* sq = parts.square.get()) sq->playScoreSound();
    if (track_.isMainCheckpointLine(s.currentLine))
        if (SquareController* sq = parts.square.get()) sq->playMainCheckpointSound();
}

void GameController::checkGameOver() {
    // A boost flies over gaps, so lines passed in one are not tested.
    if (isBoosting()) return;
    const int32_t line = state_.currentLine, x = state_.currentX;
    // A line that is not in the track counts as no fall, and this also keeps the index in range.
    if (line < 0 || static_cast<size_t>(line) >= track_.lines.size()) return;
    if (!track_.isBrick(line, x)) fall();
}

void GameController::increaseScore() {
    if (ScoreModel* sm = parts.scoreModel.get()) {
        sm->addScore(1);
        if (ScoreCounterView* c = parts.scoreCounter.get()) c->setText(std::to_string(sm->getScore()));
        events_.scoreChanged.emit(sm->getScore());
    }
    // Goes by the line and not by the points, so anything else added to the score would not shift
    // the sound. Boosting climbs silently.
    if (!isBoosting() && state_.currentLine % GameModel::LINES_PER_SCORE == 0)
        if (SquareController* sq = parts.square.get()) sq->playScoreSound();
}

void GameController::updateSafePosition() {
    // Tested again although the callers here test first: the method is public, and a harmful brick
    // must not become the place of a revive.
    if (!track_.isHarmlessBrick(state_.currentLine, state_.currentX)) return;
    // Position, slot, colours and line belong to one landing and are saved together; saving only
    // some would mix two places.
    if (SquareController* sq = parts.square.get()) sq->resetLastPosition();
    state_.lastX = state_.currentX;
    palette_.markSafe();
    state_.lastLineNumber = state_.currentLine;
}

void GameController::endBoost() {
    boost_.end();
    // nextLine() does not remember a brick by itself, so the landing after a boost is remembered
    // here, once the boost has been ended.
    if (track_.isHarmlessBrick(state_.currentLine, state_.currentX)) updateSafePosition();
}

void GameController::startGame(GameModel::GameMode gameMode) {
    GameModel::gameMode = gameMode;
    if (ScoreCounterView* c = parts.scoreCounter.get()) {
        c->setText(GameModel::isTimeAttackGame() ? "00:00:00" : "0");
        c->show();
    }
    // From the title the scene showed the menu's level; a mode that starts elsewhere (Hard's last level)
    // shows that level's first palette at once, as a run started by a reload does.
    const int32_t firstLevel = track_.getLineLevelNumber(0);
    const bool levelChanged = firstLevel != state_.currentLevelIndex;
    startLevel(firstLevel);
    if (levelChanged) palette_.showFirstPalette();
    if (RunObserver* o = App::services().find<RunObserver>()) o->runStarted();
    generateStartLines();
    if (cameraController) {
        cameraController->target = parts.squareGameObject;
        cameraController->clamp = true;
    }
    hideTitle();
    state_.muteInGameSound = false;
    waitAndGiveInput(0.5f);
    instructions_.show();
    if (SquareController* sq = parts.square.get()) sq->setSquareTemplate(sq->wornCharacterId(), true);
    if (SkillsModel* sk = parts.skillsModel.get()) sk->setupParameters();
    if (SkillsModel::shieldDurability > 0) pickups_.wearShield();
    if (auto* hand = findService<Hand>()) hand->initBackpack();
    BoostButton* boostButton = findService<BoostButton>();
    if (boostButton && parts.skillsModel && parts.skillsModel->getBoostDistance() > 0 && boostButton->canShow())
        boostButton->show();
    nextLine();
    bookkeeping_.handleStartGameEvent(parts.square.get());
    if (auto* audioManager = findService<AudioManager>()) audioManager->playMusicWithDelay(gameMode, 0.1f);
    runRecorded_ = false;
    runBegun_ = true;
    continue_.startRun();
    events_.runStarted.emit(gameMode);
    askForControlMethod();
}

void GameController::hideTitle() {
    // The demonstration run plays behind the menu, which stays.
    if (AttractMode::active) return;
    if (MainMenuController* title = parts.menuController.get()) title->hide();
}

void GameController::askForControlMethod() {
    // Runs are counted up to the one that asks; that one asks once, with the run waiting for the answer,
    // and later runs leave the count alone. A scene without the chooser keeps the count where it is, so
    // that the offer is not used up unseen.
    // The autoplayer plays on its own pace and would wait for an answer forever; the offer is kept.
    // The demonstration run behind the menu asks nothing either.
    if (DevSwitches::autoplay || AttractMode::active) return;
    const int32_t n = Prefs::loadAskForControlMethod();
    if (n > gamesTillAskForControlMethod) return;
    if (n == gamesTillAskForControlMethod) {
        SelectControlMethod* chooser = findService<SelectControlMethod>();
        if (!chooser) return;
        chooser->showCaption(true);
    }
    Prefs::saveAskForControlMethod(n + 1);
}

void GameController::waitAndGiveInput(float waitTime) { startCoroutine(giveInputSequence(waitTime)); }

Task GameController::giveInputSequence(float waitTime) {
    co_await waitSeconds(waitTime);
    // A death or a boost in the meantime keeps control away from the player.
    if (state_.gameOverState || isBoosting()) co_return;
    if (InputController* input = findService<InputController>()) input->setInputReceiver(true);
}

void GameController::gameOver() {
    if (state_.gameOverState) return;
    if (auto* boostButton = findService<BoostButton>()) boostButton->hide();
    if (InputController* input = findService<InputController>()) input->setInputReceiver(false);
    state_.gameOverState = true;
    state_.pauseGameState = false;  // a run is never left over and paused
    gameObject().scene().setPaused(false);
    if (PauseGamePopup* popup = parts.pausePopup.get()) popup->hide();
    if (GameModel::isTimeAttackGame())
        if (TimeModel* tm = parts.timeModel.get()) tm->saveTimerRecords();
    pickups_.setZoom(false);
    if (cameraController) cameraController->target.reset();
    if (auto* audioManager = findService<AudioManager>()) audioManager->pauseMusic();
    state_.muteInGameSound = true;
    instructions_.hide();
    GameStats* gameStats = findService<GameStats>();
    events_.died.emit(gameStats ? gameStats->runDeathCause : std::string("unknown"));
    // The demonstration run has no results and no continue: the attract controller starts the next one.
    if (AttractMode::active) return;
    // The autoplayer keeps its own pace from death to the next run; a player gets the game-over sequence.
    if (gameOver_.hasResults() && !DevSwitches::autoplay) gameOver_.show();
    else continue_.afterDeath();
}

void GameController::closeRun() {
    // The record is written first: it reads the score, line and timer before any listener to
    // runEnded can act.
    recordRun();
    // The end of a run is a quiet moment: fold the settings log into the store, so it never grows long.
    Settings::store().checkpoint();
    events_.runEnded.emit();
}

void GameController::endRun() {
    closeRun();
    // With results on screen, reporting and restarting are left to the game-over controller
    // through its callbacks. Without them both happen here, the restart after the delay.
    if (gameOver_.hasResults() && !DevSwitches::autoplay) {
        gameOver_.showGameOverStats();
        return;
    }
    reportRun();
    startCoroutine(restartSequence(returnToTitleDelay));
}

void GameController::reportRun() {
    // Both endRun() and the game-over controller can ask for the report; the first call counts.
    // The next run has a new controller, so the flag needs no reset.
    if (runReported_) return;
    runReported_ = true;
    RunSummary run;
    run.mode = GameModel::gameMode;
    run.runTimer = state_.runTimer;
    run.currentLine = state_.currentLine;
    run.levelIndex = state_.currentLevelIndex;
    // A scene may lack any of these models; its fields then keep the values RunSummary starts
    // with.
    if (ScoreModel* score = parts.scoreModel.get()) {
        run.score = score->getScore();
        run.bestScore = score->getHighscore();
    }
    run.stats = findService<GameStats>();
    if (SkillsModel* skills = parts.skillsModel.get()) {
        run.bombProbability = skills->getBombProbability();
        run.magnetProbability = skills->getMagnetProbability();
        run.diamondRushProbability = skills->getDiamondRushProbability();
        run.boostDistance = skills->getBoostDistance();
    }
    run.useBombCountInSingleGame = state_.useBombCountInSingleGame;
    run.useMagnetInSingleGame = state_.useMagnetInSingleGame;
    run.collectDiamondUsingMagnet = state_.collectDiamondUsingMagnet;
    if (TimeModel* times = parts.timeModel.get()) {
        run.firstBoardTime = times->getMainCheckpointTime(RunBookkeeping::TIME_ATTACK_FIRST_BOARD_LINE);
        run.secondBoardTime = times->getMainCheckpointTime(RunBookkeeping::TIME_ATTACK_SECOND_BOARD_LINE);
        run.secondBoardRecord = times->getTimeRecord(RunBookkeeping::TIME_ATTACK_SECOND_BOARD_LINE);
    }
    bookkeeping_.handleEndGameAchievements(run);
    bookkeeping_.postScoreToLeaderboard(run);
}

Task GameController::restartSequence(float wait) {
    co_await waitSeconds(wait);
    // The autoplayer plays the same mode again; a player goes back to the title.
    restartGame(DevSwitches::autoplay ? GameModel::gameMode : GameModel::GameMode::Undefined);
}

void GameController::recordRun() {
    // Closing, restarting and quitting can all reach this for the same run, and only the first
    // writes. A start or a revive clears the flag, so a revived run is recorded again with its
    // final numbers.
    if (runRecorded_) return;
    runRecorded_ = true;
    if (RunObserver* o = App::services().find<RunObserver>())
        o->runEnded(parts.scoreModel ? parts.scoreModel->getScore() : 0, state_.currentLine, state_.runTimer);
}

void GameController::fall() {
    // Nothing marks the run as over in this case, so nextLine() goes on and counts the line over
    // the gap as reached.
    if (DevSwitches::god) return;
    // Stored before gameOver(), which passes the cause on to the listeners of died.
    GameStats::setDeathCause(GameStats::DEATH_CAUSE_FALL);
    gameOver();
    if (SquareController* sq = parts.square.get()) sq->fall();
}

void GameController::pickUp(Pickups kind, GameObject& item) {
    switch (kind) {
        case Pickups::diamond: pickups_.pickupDiamondAndDestroy(item); break;
        case Pickups::zoom: pickups_.pickupEye(item); break;
        case Pickups::bomb: pickups_.pickupBomb(item); break;
        case Pickups::hat: pickups_.pickupHat(item); break;
        default: break;  // the magnet and the rush act through their own triggers
    }
}

void GameController::explodeSquare() {
    if (DevSwitches::god) return;
    // Emitted at once, while the death itself follows a frame later, so listeners hear exploding
    // before the died event it leads to. No cause is set here, unlike in fall(): it has to be
    // stored by then.
    events_.exploding.emit();
    startCoroutine(explodeSequence());
}

Task GameController::explodeSequence() {
    // The current frame finishes before the square goes to pieces. If a fall ends the run in
    // between, the later gameOver() does nothing.
    co_await nextFrame();
    if (SquareController* sq = parts.square.get()) sq->explode(explosionParticlesTemplate);
    gameOver();
}

void GameController::restartGame(GameModel::GameMode gameMode) {
    if (restarting_) return;
    restarting_ = true;
    // A run left from the pause screen ends here.
    if (state_.gameStarted && !state_.gameOverState) recordRun();
    GameModel::gameMode = gameMode;
    float speed = 3.0f;
    if (auto* fading = gameObject().getComponent<Fading>()) speed = fading->beginFade(+1, 3.0f);
    invoke(1.0f / speed, [] { App::loadScene("game"); });
}

void GameController::pauseGame() { pause(true); }

void GameController::pauseGameUnderPopup() { pause(false); }

void GameController::pause(bool withPauseScreen) {
    // Nobody plays the demonstration run: there is nothing to pause (the attract controller ends it).
    if (state_.gameOverState || AttractMode::active) return;
    const bool wasPaused = state_.pauseGameState;
    state_.pauseGameState = true;
    // The scene holds what must stand still; what runs through a pause says so (its pauseMode).
    gameObject().scene().setPaused(true);
    if (auto* audioManager = findService<AudioManager>()) audioManager->pauseMusic();
    if (PauseGamePopup* popup = parts.pausePopup.get(); withPauseScreen && popup && !popup->isShown()) popup->show();
    // The hint over the first line would show through the pause screen's dimming, between its panels.
    if (withPauseScreen) instructions_.hide();
    if (!wasPaused) events_.paused.emit();
}

void GameController::unpauseGame() {
    if (!state_.pauseGameState) return;
    if (auto* audioManager = findService<AudioManager>()) audioManager->unPauseMusic();
    state_.pauseGameState = false;
    gameObject().scene().setPaused(false);
    if (PauseGamePopup* popup = parts.pausePopup.get()) popup->hide();
    // Before the first move the hint comes back, for the control method now set.
    if (!state_.gameStarted && !state_.gameOverState) instructions_.show();
    events_.resumed.emit();
}

}  // namespace zv
