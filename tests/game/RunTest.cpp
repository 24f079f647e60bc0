// The run in the real game scene, headless: levels by line, the generator's guarantees over many lines,
// moves and falls, the pause, input and its buffer, and the stored settings the run writes.

#include "support/GameSceneFixture.h"

#include "scoring/GameStats.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Random.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "square/SquareController.h"
#include "support/TrackRules.h"

#include "settings/SelectControlMethod.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

using RunTest = test::GameSceneFixture;

class NewPlayerRunTest : public test::GameSceneFixture {
protected:
    void SetUp() override {
        // The flag goes up before the base SetUp runs, since a value set after it would come too
        // late for whatever the base does with it.
        newPlayer = true;
        GameSceneFixture::SetUp();
    }
};

// A current line of -1 stands for no line at all; a started run begins at 0.
TEST_F(NewPlayerRunTest, SceneStartsOnTheTitleWithNoLines) {
    EXPECT_TRUE(gc->track().lines.empty());
    EXPECT_EQ(gc->state().currentLine, -1);
    EXPECT_FALSE(gc->isGameStarted());
    EXPECT_EQ(Prefs::loadFirstRun(), 0) << "the first launch is recorded";
    EXPECT_FALSE(Prefs::loadVisitedMainMenu()) << "the menu counts as visited once the first runs are behind";
}

TEST_F(RunTest, LevelOfALineByMode) {
    // The levels are indexed straight after this, so a short table has to end the test here. Six
    // entries also keep the last level apart from levels 0, 1 and 2.
    ASSERT_GE(gc->track().table.levels.size(), 6u);
    int d0 = gc->track().table.levels[0].duration, d1 = gc->track().table.levels[1].duration;
    int last = static_cast<int>(gc->track().table.levels.size()) - 1;
    GameModel::gameMode = GameModel::GameMode::Normal;
    EXPECT_EQ(gc->track().getLineLevelNumber(0), 0);
    EXPECT_EQ(gc->track().getLineLevelNumber(d0 - 1), 0);
    EXPECT_EQ(gc->track().getLineLevelNumber(d0), 1);
    EXPECT_EQ(gc->track().getLineLevelNumber(d0 + d1), 2);
    EXPECT_EQ(gc->track().getLineLevelNumber(2000000000), last) << "past the table the last level holds";
    GameModel::gameMode = GameModel::GameMode::Hard;
    EXPECT_EQ(gc->track().getLineLevelNumber(0), last);
    GameModel::gameMode = GameModel::GameMode::TimeAttack;
    EXPECT_EQ(gc->track().getLineLevelNumber(500), 0);
}

using test::reachable;

TEST_F(RunTest, GeneratorGuaranteesHoldOverManyLinesAndSeeds) {
    for (uint64_t seed : {1u, 2u, 99u}) {
        for (auto mode : {GameModel::GameMode::Normal, GameModel::GameMode::Hard}) {
            // Each pair of seed and mode starts its own random sequence, so a failing pair gives
            // the same lines whatever ran before it.
            Random::seed(seed);
            GameModel::gameMode = mode;
            gc->generateStartLines();
            ASSERT_EQ(gc->track().lines[0].bricks, (std::array<int32_t, 4>{0, 1, 0, 0}));
            ASSERT_EQ(gc->track().lines[1].bricks, (std::array<int32_t, 4>{0, 1, 1, 0}));
            // The start lines are 0 to 6, so the first line to add is 7.
            for (int n = 7; n < 2500; n++) {
                gc->addNewLine(n);
                if (n % 500 == 0)
                    for (GameObject* ch : gc->gameObject().children()) game->scene().destroy(ch);
                if (n % 500 == 0) game->scene().flush();
            }
            gc->addNewLine(100);  // not the next line: ignored
            // Seven start lines and the 2493 lines from 7 to 2499 make 2500. The refused line
            // would have made it 2501, and lines left from the pass before would show here too.
            ASSERT_EQ(gc->track().lines.size(), 2500u);
            for (size_t n = 1; n < gc->track().lines.size(); n++) {
                const auto& prev = gc->track().lines[n - 1].bricks;
                const auto& cur = gc->track().lines[n].bricks;
                ASSERT_EQ(gc->track().lines[n].lineNumber, static_cast<int>(n));
                // Even lines use slots 0 to 2 only, odd lines may use all four, so slot 3 of an
                // even line has to be empty.
                if (n % 2 == 0) {
                    ASSERT_EQ(cur[3], GameModel::BRICK_NONE) << "line " << n;
                }
                int bricks = 0;
                for (int s = 0; s < 4; s++) bricks += cur[static_cast<size_t>(s)] != GameModel::BRICK_NONE;
                ASSERT_GE(bricks, 1);
                // Each brick the player can stand on in the line before must lead to another one
                // in this line. That is stronger than one open path: whichever such brick the
                // player chose, there is a way on.
                for (int i = 0; i < 4; i++) {
                    int b = prev[static_cast<size_t>(i)];
                    if (b != GameModel::BRICK_NORMAL && b != GameModel::BRICK_MOVING_SPIKE) continue;
                    bool onward = false;
                    for (int j = 0; j < 4; j++) {
                        int c = cur[static_cast<size_t>(j)];
                        // The number passed is that of the line being entered, because even and
                        // odd lines are laid out differently and the slots within reach depend on
                        // it.
                        if ((c == GameModel::BRICK_NORMAL || c == GameModel::BRICK_MOVING_SPIKE) && reachable(int(n), i, j))
                            onward = true;
                    }
                    ASSERT_TRUE(onward) << "line " << n << " slot " << i << " seed " << seed;
                }
            }
        }
    }
}

TEST_F(RunTest, ClearLinesCounterKeepsLinesFreeOfSpikes) {
    GameModel::gameMode = GameModel::GameMode::Hard;  // the most spikes
    Random::seed(4);
    gc->generateStartLines();
    gc->track().clearLinesCounter = 200;
    for (int n = 7; n < 207; n++) gc->addNewLine(n);
    EXPECT_EQ(gc->track().clearLinesCounter, 0);
    for (int n = 7; n < 207; n++)
        for (int b : gc->track().lines[static_cast<size_t>(n)].bricks)
            ASSERT_TRUE(b == GameModel::BRICK_NONE || b == GameModel::BRICK_NORMAL) << "line " << n;
}

TEST_F(RunTest, MovesFollowTheGeometryAndAGapIsAFall) {
    startRun(GameModel::GameMode::Normal);
    EXPECT_EQ(gc->state().currentLine, 0);
    EXPECT_FALSE(gc->isGameStarted()) << "the start's own line advance is not the first move";
    EXPECT_EQ(gc->getRunTimer(), 0.0f);
    gc->moveRight();  // line 0 slot 1 -> line 1 slot 2 (x = 3)
    EXPECT_EQ(gc->state().currentLine, 1);
    EXPECT_EQ(gc->state().currentX, 2);
    EXPECT_TRUE(gc->isGameStarted());
    EXPECT_FLOAT_EQ(gc->parts.square->transform().position().x, 3.0f);
    EXPECT_EQ(gc->track().lines.size(), 8u) << "the line six above was generated";
    // The square has to be down before the next step, as a move made in the air is only buffered.
    land();
    fallIntoAGap();
    ASSERT_TRUE(gc->isGameOver());
    EXPECT_EQ(findService<GameStats>()->runDeathCause, "fall");
    EXPECT_FALSE(findService<InputController>()->isInputReceiver());
    float timer = gc->getRunTimer();
    // Half a second of frames at 60 a second. The timer is compared for exact equality, since a
    // stopped timer adds nothing at all.
    game->step(30);
    EXPECT_EQ(gc->getRunTimer(), timer) << "the run timer stops at death";
}

TEST_F(RunTest, MovesInTheAirAreBufferedInOrderAndReplayed) {
    startRun(GameModel::GameMode::Normal);
    gc->moveRight();
    // The moves below only test the buffer if the square is still in the air here.
    ASSERT_FALSE(gc->parts.square->canMove());
    gc->moveLeft();
    gc->moveRight();
    gc->moveRight();  // the buffer holds two
    // 0 is a move to the left and 1 to the right. The third call finds the buffer full and is
    // dropped, while the two older moves keep their order.
    EXPECT_EQ(findService<InputController>()->inputBuffer, (std::deque<int32_t>{0, 1}));
    int before = gc->state().currentLine;
    // At most two seconds of frames for both replayed moves. They were picked without looking at
    // the bricks, so one may end in a fall; that is accepted, and the buffer must be empty either
    // way.
    for (int k = 0; k < 120 && gc->state().currentLine < before + 2 && !gc->isGameOver(); k++) game->step(1);
    EXPECT_TRUE(gc->state().currentLine == before + 2 || gc->isGameOver());
    EXPECT_TRUE(findService<InputController>()->inputBuffer.empty());
}

TEST_F(RunTest, PauseStopsTheTimerAndFocusLossPauses) {
    startRun(GameModel::GameMode::Normal);
    gc->moveLeft();
    game->step(30);
    float t = gc->getRunTimer();
    // Thirty frames are 0.5 s, so 0.4 leaves some slack.
    EXPECT_GT(t, 0.4f);
    game->scene().broadcastApplicationPause(true);
    EXPECT_TRUE(gc->isGamePaused());
    game->step(60);
    EXPECT_FLOAT_EQ(gc->getRunTimer(), t);
    // The run is ended while still paused, and the end itself has to lift the pause.
    gc->gameOver();
    EXPECT_FALSE(gc->isGamePaused()) << "a run is never left over and paused";
}

// Runs are counted up to the one that offers the control-method chooser (3 in the game scene): that run
// asks once, and the count stays past it, so no later run asks again.
TEST_F(RunTest, TheControlMethodCountAsksOnceAtItsRun) {
    // From a stored 1 the first run makes it 2, and the three restarts make it 3, 4 and 4. The
    // chooser shows on the restart that takes the count from 3 to 4.
    Prefs::saveAskForControlMethod(1);
    startRun();
    EXPECT_EQ(Prefs::loadAskForControlMethod(), 2);
    const int counts[] = {3, 4, 4};
    for (int k = 0; k < 3; k++) {
        const int expected = counts[k];
        // This local hides the fixture's member of the same name, which is why the headless game
        // is reached through this->game. It is looked up on each pass, as the scene is reloaded in
        // between.
        GameController* game = findService<GameController>();
        ASSERT_NE(game, nullptr);
        game->restartGame(GameModel::GameMode::Normal);  // a new run in the same mode, after a reload
        // Read after the restart was asked for: the reload itself comes during the steps below,
        // which is what the larger count proves.
        const int loads = this->game->scene().loadCount();
        this->game->step(120);
        ASSERT_GT(this->game->scene().loadCount(), loads) << "the scene was reloaded and the run started again";
        EXPECT_EQ(Prefs::loadAskForControlMethod(), expected);
        auto* chooser = findService<SelectControlMethod>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->isShown(), k == 1) << "asked before the fourth run only";
        // The question is answered, so the last pass does not begin with it still open.
        if (chooser->isShown()) chooser->setSwipeControlMethod();
    }
}

TEST_F(RunTest, SwipeAndTapControls) {
    startRun(GameModel::GameMode::Normal);
    // One hand-made input frame: the new frame begins first, then the event is fed, then the
    // controller updates and sees it. No scene step is involved.
    auto frame = [&](auto&& feed) {
        Input::beginFrame();
        feed();
        gc->update();
    };
    InputController* in = findService<InputController>();
    in->setInputMode(InputController::InputMode::Swipe);
    EXPECT_EQ(Prefs::loadInputMode(), 0);
    frame([] { Input::pointerPress({100, 500}); });
    frame([] { Input::pointerMove({120, 500}); });
    EXPECT_EQ(gc->state().currentLine, 0) << "not far enough yet";
    // The distance is measured from the press at x = 100, so this is one unit past the threshold.
    // The move to 120 above was only 20 away.
    frame([&] { Input::pointerMove({100 + in->minSwipeDist + 1, 500}); });
    EXPECT_EQ(gc->state().currentLine, 1);
    EXPECT_EQ(gc->state().currentX, 2) << "a swipe to the right";
    frame([&] { Input::pointerMove({400, 500}); });
    EXPECT_EQ(gc->state().currentLine, 1) << "one swipe per touch";
    frame([] { Input::pointerRelease({400, 500}); });
    land();

    in->setInputMode(InputController::InputMode::Tap);
    EXPECT_EQ(Prefs::loadInputMode(), 1);
    // The line is taken after the landing, so the tap is judged by the one line it adds, made on
    // the press and not on the release.
    int line = gc->state().currentLine;
    frame([] { Input::pointerPress({10, 500}); });  // the left half
    EXPECT_EQ(gc->state().currentLine, line + 1);
    frame([] { Input::pointerRelease({10, 500}); });  // input is the process's: no finger left down
}

}  // namespace
}  // namespace zv
