// The title, the backpack's slots, the pause screen and the exit question in the real game scene, headless, played through
// input scripts (pointer positions in pixels of the default 540x960 playfield: half the canvas's units).

#include "support/ScriptedGameTest.h"

#include "hud/Hand.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "platform/core/ScreenJournal.h"
#include "platform/services/App.h"
#include "progress/Prefs.h"
#include "platform/ui/UiRect.h"
#include "screens/PauseGamePopup.h"
#include "achievements/Achievements.h"
#include "menu/MainMenuController.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zv {
namespace {

// Tests of the title use start, and tests of a run use startRun, which is built on it. Neither
// clears the journal, so lists compared here begin with the title's own entry.
class ScreensTest : public test::ScriptedGameTest {
protected:
    // Starts the game scene on the title with this input script.
    void start(const std::string& script) {
        ASSERT_NO_FATAL_FAILURE(launch(script, 5));
        Prefs::saveVisitedMainMenu(true);  // a returning player: runs end on the results
        // who has every mode open
        if (auto* modes = findService<Achievements>()) {
            modes->getHardModeAchievement().unlock();
            modes->getTimeAttackAchievement().unlock();
        }
        playTo(1);
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
    }
    // Starts a run in tap control; the script's "40 right" makes its first move.
    void startRun(const std::string& script) {
        // The first move is put ahead of the test's own lines, which therefore have to come after
        // frame 70, where this helper stops.
        start("40 right\n" + script);
        gc->startGame(GameModel::GameMode::Normal);
        findService<InputController>()->setInputMode(InputController::InputMode::Tap);
        playTo(70);
        // Fatal here, but only for this helper: it marks a run that did not get going before the
        // test's own checks add to the confusion.
        ASSERT_TRUE(gc->isGameStarted());
    }
    // Belongs to the scene that start found it in. After a reload the controller has to be looked
    // up again.
    GameController* gc = nullptr;
};

TEST_F(ScreensTest, TitleStartsTheModeOfTheButtonClickedOrTheKeyPressed) {
    struct Case {
        const char* what;
        const char* script;
        GameModel::GameMode mode;
    };
    // Pixels are half of canvas units, so x = 270 is the middle of the 540 wide playfield. The
    // first press down on the d-pad only lands on the top button, so two presses reach the second
    // mode, Hard, and three reach Time Attack.
    const Case cases[] = {
        {"a click on NORMAL", "20 down 270 500\n21 up 270 500", GameModel::GameMode::Normal},
        {"a click on TIME ATTACK", "20 down 270 680\n21 up 270 680", GameModel::GameMode::TimeAttack},
        {"key 2", "20 key 2", GameModel::GameMode::Hard},
        {"Enter", "20 key Return", GameModel::GameMode::Normal},
        // The d-pad walks the mode buttons from the top, and A presses the one it shows.
        {"the d-pad down twice and A", "14 pad down\n16 pad down\n20 pad a", GameModel::GameMode::Hard},
        {"the d-pad down three times and A", "12 pad down\n14 pad down\n16 pad down\n20 pad a",
         GameModel::GameMode::TimeAttack},
        {"a press that leaves the button before it is released", "20 down 270 500\n21 move 270 300\n22 up 270 300",
         GameModel::GameMode::Undefined},
        {"Tab (it switches the control method instead)", "20 key tab", GameModel::GameMode::Undefined},
    };
    for (const Case& c : cases) {
        start(c.script);
        // The latest input of any case is at frame 22, which leaves time for a wrong start to show
        // as well.
        playTo(30);
        EXPECT_EQ(GameModel::gameMode, c.mode) << c.what;
        // The title and a running mode exclude each other, so a case that starts nothing must also
        // leave the menu up.
        EXPECT_EQ(gc->parts.menuController->isShown(), c.mode == GameModel::GameMode::Undefined) << c.what;
        TearDown();
    }
}

TEST_F(ScreensTest, APressOnABackpackSlotUsesItsItemAndDoesNotMoveTheSquare) {
    struct Case {
        const char* what;
        const char* press;
        bool onSlot;
    };
    // Slot 1 lies at canvas (40..190, 1710..1860): pixels (20..95, 855..930), in the left half.
    const Case cases[] = {
        {"on slot 1", "90 down 57 892\n91 up 57 892", true},
        {"on the left half above the slots", "90 down 57 700\n91 up 57 700", false},
    };
    // The two presses share x = 57 and differ only in height: 892 is within the slot's 855 to 930
    // and 700 is above it. The slot alone decides whether the press is a move.
    for (const Case& c : cases) {
        startRun(c.press);
        Hand* hand = findService<Hand>();
        // The slots are filled directly, with one item in slot 1, so the test does not depend on
        // picking anything up in the run.
        hand->itemsDictionary = {{1, Hand::Items::Magnet}};
        // Read at frame 70, before the press at 90, so the line can differ only through that
        // press.
        int line = gc->state().currentLine;
        playTo(91);
        // The two checks mirror each other: a press either spends the item and leaves the line
        // alone, or moves by one and leaves the item.
        EXPECT_EQ(gc->state().currentLine, c.onSlot ? line : line + 1) << c.what;
        EXPECT_EQ(hand->itemsDictionary[1], c.onSlot ? Hand::Items::Empty : Hand::Items::Magnet) << c.what;
        TearDown();
    }
}

// Back at 100 pauses, at 110 resumes and at 130 pauses again, so that the resume button can be
// tried at 140. The tap at 160 then shows that moves are accepted again.
TEST_F(ScreensTest, BackPausesTheRunAndResumesItAndResumeIsNotAMove) {
    startRun("100 back\n110 back\n130 back\n140 tap resume\n160 down 400 500\n161 up 400 500\n");
    auto* pause = game->scene().findRoot("PausePopup")->getComponent<PauseGamePopup>();
    ASSERT_NE(pause, nullptr);
    // Taken before the first pause, so the later check covers every press on the way and not just
    // the one on resume.
    int line = gc->state().currentLine;
    playTo(100);
    EXPECT_TRUE(gc->isGamePaused());
    EXPECT_TRUE(pause->isShown());
    EXPECT_EQ(gc->popups().currentPopup(), pause);
    playTo(110);
    EXPECT_FALSE(gc->isGamePaused()) << "back on the pause screen resumes";
    EXPECT_FALSE(pause->isShown());
    EXPECT_FALSE(gc->isExitPromptShown()) << "and asks nothing";
    playTo(130);
    ASSERT_TRUE(pause->isShown());
    playTo(140);
    EXPECT_FALSE(gc->isGamePaused()) << "resume resumes";
    EXPECT_EQ(gc->state().currentLine, line) << "the press on resume is not a move";
    playTo(161);
    EXPECT_EQ(gc->state().currentLine, line + 1) << "the next tap is";
    // Two matching pairs for the pause and nothing else: the back that resumes must not open the
    // exit question for even a moment.
    const std::vector<std::string> expected{"main_menu+", "main_menu-", "pause+", "pause-", "pause+", "pause-"};
    EXPECT_EQ(journal(), expected);
}

TEST_F(ScreensTest, TheHudsPauseButtonPausesAndIsNotAMove) {
    startRun("100 tap pause_button\n");
    // The button is part of the playfield's view, where a press would otherwise count as a tap and
    // move the square.
    int line = gc->state().currentLine;
    playTo(100);
    EXPECT_TRUE(gc->isGamePaused());
    EXPECT_EQ(gc->state().currentLine, line);
}

TEST_F(ScreensTest, TheExitQuestionStacksOverThePauseAndHandsBackToIt) {
    // The window's close request during a run: the run pauses and the question opens over the pause.
    startRun("102 back\n");
    playTo(100);
    // Made between two frames; the next one played, 101, pauses the run and opens the question.
    App::requestClose();
    playTo(101);
    auto* pause = game->scene().findRoot("PausePopup")->getComponent<PauseGamePopup>();
    ASSERT_TRUE(gc->isGamePaused());
    ASSERT_TRUE(gc->isExitPromptShown());
    // The pause stays in the stack beneath the question, which is why it becomes the current
    // pop-up again once the question is answered.
    EXPECT_EQ(gc->popups().popupCount(), 2u);
    playTo(102);
    EXPECT_FALSE(gc->isExitPromptShown()) << "back answers no";
    EXPECT_TRUE(gc->isGamePaused());
    EXPECT_EQ(gc->popups().currentPopup(), pause) << "and the pause answers the next press";
    EXPECT_FALSE(App::quitRequested());
    App::requestClose();
    // Played on so that the question is up again before the second request.
    playTo(104);
    // This one takes effect in the call itself, with no frame played before the check.
    App::requestClose();
    EXPECT_TRUE(App::quitRequested()) << "a second close request while asking quits";
}

TEST_F(ScreensTest, OnTheTitleBackAsksToExitAndYesQuits) {
    // Back opens the question at 10, answers no at 20 and opens it again at 30, so the yes at 40
    // also shows that an earlier no does not stick.
    start("10 back\n20 back\n30 back\n40 tap exit_yes\n");
    playTo(10);
    EXPECT_TRUE(gc->isExitPromptShown());
    playTo(20);
    EXPECT_FALSE(gc->isExitPromptShown()) << "back is no";
    EXPECT_FALSE(App::quitRequested());
    playTo(30);
    ASSERT_TRUE(gc->isExitPromptShown());
    playTo(40);
    EXPECT_TRUE(App::quitRequested());
}

TEST_F(ScreensTest, TheExitQuestionAnswersTheKeyboardAndTheGamepad) {
    struct Case {
        const char* what;
        const char* keys;  // after the question opened at frame 10, with the focus on no
        bool quits;
    };
    // With two answers, one Tab goes from no to yes and the second returns to no, so Space then
    // declines. A single step to the right stays on yes, and the next press quits.
    const Case cases[] = {
        {"Enter on the focused no", "20 key Return\n", false},
        {"right, then Enter on yes", "20 key Right\n30 key Return\n", true},
        {"the d-pad and A", "20 pad right\n30 pad a\n", true},
        {"Tab twice comes back to no", "20 key Tab\n30 key Tab\n40 key Space\n", false},
        {"the gamepad's B", "20 pad b\n", false},
    };
    for (const Case& c : cases) {
        // The question opens at 10, the keys follow from 20 and the last of them is at 40, so
        // frame 11 sees it open and frame 50 sees it answered.
        start(std::string("10 key Escape\n") + c.keys);
        playTo(11);
        ASSERT_TRUE(gc->isExitPromptShown()) << c.what;
        playTo(50);
        EXPECT_FALSE(gc->isExitPromptShown()) << c.what << ": answered";
        EXPECT_EQ(App::quitRequested(), c.quits) << c.what;
        TearDown();
    }
}

TEST_F(ScreensTest, RestartAndHomeFromThePauseReloadTheScene) {
    for (const char* button : {"restart", "home"}) {
        const bool home = std::string(button) == "home";
        startRun("100 back\n110 tap " + std::string(button) + "\n");
        playTo(100);
        ASSERT_TRUE(gc->isGamePaused());
        // 50 frames after the tap, time for the scene to be loaded again.
        playTo(160);
        // The new scene has its own controller, so everything below asks this one and gc serves
        // only as the value it must differ from.
        GameController* reloaded = findService<GameController>();
        ASSERT_NE(reloaded, nullptr);
        EXPECT_NE(reloaded, gc) << button << ": the scene was reloaded";
        auto* title = reloaded->parts.menuController.get();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->isShown(), home) << button << ": home shows the title, restart plays again";
        // Restart keeps the mode across the reload, while home clears it, and that difference is
        // what brings up either the run or the title.
        EXPECT_EQ(GameModel::gameMode, home ? GameModel::GameMode::Undefined : GameModel::GameMode::Normal) << button;
        TearDown();
    }
}

}  // namespace
}  // namespace zv
