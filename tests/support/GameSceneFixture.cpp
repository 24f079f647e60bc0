/*
 * Runs the game headless for a test and plays it through its controller. SetUp reads seed,
 * inputScript, configure and newPlayer, so they must be set before it, and gc can be used only
 * after it. The climbing and falling helpers alternate between stepping frames until the square
 * can move and choosing a side from the track's next line.
 */
#include "support/GameSceneFixture.h"

#include "hud/BoostButton.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "skills/BoostModel.h"

#include "input/InputController.h"
#include "run/DevSwitches.h"

#include <fstream>

namespace zv::test {

void GameSceneFixture::SetUp() {
    GameModel::gameMode = GameModel::GameMode::Undefined;
    std::string scriptFile;
    if (!inputScript.empty()) {
        scriptDir_ = std::make_unique<TempDir>();
        scriptFile = scriptDir_->file("input.txt");
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game is built.
        std::ofstream(scriptFile) << inputScript;
    }
    game = std::make_unique<HeadlessGame>("game", seed, [&](EngineConfig& c) {
        c.inputFile = scriptFile;
        if (configure) configure(c);
    });
    ASSERT_TRUE(game->ok());
    // A returning player's store: the first-runs rule (a new player's first runs restart without the
    // results) is over. Tests of that rule set newPlayer.
    if (!newPlayer) Prefs::saveVisitedMainMenu(true);
    game->step(2);
    gc = findService<GameController>();
    ASSERT_NE(gc, nullptr);
}

void GameSceneFixture::TearDown() {
    game.reset();
    // The run's flags are the process's: the next test starts without this one's.
    GameModel::gameMode = GameModel::GameMode::Undefined;
    DevSwitches::god = false;
}

void GameSceneFixture::startRun(GameModel::GameMode mode) {
    gc->startGame(mode);
    game->step(40);
    ASSERT_TRUE(findService<InputController>()->isInputReceiver());
}

void GameSceneFixture::land() {
    // Gives up after 60 frames without failing the test.
    for (int k = 0; k < 60 && !gc->parts.square->canMove(); k++) game->step(1);
}

void GameSceneFixture::climb(int n) {
    for (int k = 0; k < n && !gc->isGameOver(); k++) {
        land();
        moveAlongPath();
    }
    land();
}

void GameSceneFixture::moveAlongPath() {
    int line = gc->state().currentLine, slot = gc->state().currentX;
    bool odd = line % 2 != 0;
    if (gc->track().isHarmlessBrick(line + 1, odd ? slot - 1 : slot)) gc->moveLeft();
    else gc->moveRight();
}

void GameSceneFixture::fallIntoAGap() {
    for (int guard = 0; guard < 300 && !gc->isGameOver(); guard++) {
        land();
        int line = gc->state().currentLine, slot = gc->state().currentX;
        bool odd = line % 2 != 0;
        int l = odd ? slot - 1 : slot, r = odd ? slot : slot + 1;
        // A gap on either side is taken at once; otherwise the square climbs on, to a harmless
        // brick on the left if there is one, and looks again.
        if (!gc->track().isBrick(line + 1, l)) gc->moveLeft();
        else if (!gc->track().isBrick(line + 1, r)) gc->moveRight();
        else if (gc->track().isHarmlessBrick(line + 1, l)) gc->moveLeft();
        else gc->moveRight();
    }
}

int32_t GameSceneFixture::buyBoostWithDiamonds() {
    findService<DiamondsModel>()->setDiamonds(1000);
    BoostModel* boosts = findService<BoostModel>();
    BoostButton* button = findService<BoostButton>();
    // ASSERT can't be used in a function that returns a value, hence the explicit return below.
    EXPECT_NE(boosts, nullptr);
    EXPECT_NE(button, nullptr);
    if (!boosts || !button) return -1;
    boosts->removeBoost(boosts->getBoostCount());  // none free: the boost is bought
    button->onClickForDiamonds();
    return boosts->getBoostCost();
}

}  // namespace zv::test
