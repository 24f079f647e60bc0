// The title, the backpack's slots and the pause overlay in the real game scene, headless, played through
// input scripts (pointer positions in pixels of the default 540x960 playfield: half the canvas's units).

#include "support/HeadlessGame.h"

#include "hud/Hand.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "screens/PauseOverlayView.h"
#include "screens/TitleController.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zv {
namespace {

class ScreensTest : public ::testing::Test {
protected:
    // Starts the game scene on the title with this input script.
    void start(const std::string& script) {
        played_ = 0;
        GameModel::gameMode = GameModel::GameMode::Undefined;
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<test::HeadlessGame>(
            "game", 5, [&](EngineConfig& c) { c.inputFile = scriptDir.file("in.txt"); });
        ASSERT_TRUE(game->ok());
        playTo(1);
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
    }
    // Starts a run in tap control; the script's "40 right" makes its first move.
    void startRun(const std::string& script) {
        start("40 right\n" + script);
        gc->startGame(GameModel::GameMode::Normal);
        findService<InputController>()->setInputMode(InputController::InputMode::Tap);
        playTo(70);
        ASSERT_TRUE(gc->isGameStarted());
    }
    // Plays until the script's frame n has been played.
    void playTo(int n) {
        game->step(n + 1 - played_);
        played_ = n + 1;
    }
    void TearDown() override {
        game.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }

    test::TempDir scriptDir;
    std::unique_ptr<test::HeadlessGame> game;
    GameController* gc = nullptr;

private:
    int played_ = 0;
};

TEST_F(ScreensTest, TitleStartsTheModeOfTheButtonClickedOrTheKeyPressed) {
    struct Case {
        const char* what;
        const char* script;
        GameModel::GameMode mode;
    };
    const Case cases[] = {
        {"a click on NORMAL", "20 down 270 500\n21 up 270 500", GameModel::GameMode::Normal},
        {"a click on TIME ATTACK", "20 down 270 680\n21 up 270 680", GameModel::GameMode::TimeAttack},
        {"key 2", "20 key 2", GameModel::GameMode::Hard},
        {"Enter", "20 key Return", GameModel::GameMode::Normal},
        {"a press that leaves the button before it is released", "20 down 270 500\n21 move 270 300\n22 up 270 300",
         GameModel::GameMode::Undefined},
        {"Tab (it switches the control method instead)", "20 key tab", GameModel::GameMode::Undefined},
    };
    for (const Case& c : cases) {
        start(c.script);
        playTo(30);
        EXPECT_EQ(GameModel::gameMode, c.mode) << c.what;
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
    for (const Case& c : cases) {
        startRun(c.press);
        Hand* hand = findService<Hand>();
        hand->itemsDictionary = {{1, Hand::Items::Magnet}};
        int line = gc->state().currentLine;
        playTo(91);
        EXPECT_EQ(gc->state().currentLine, c.onSlot ? line : line + 1) << c.what;
        EXPECT_EQ(hand->itemsDictionary[1], c.onSlot ? Hand::Items::Empty : Hand::Items::Magnet) << c.what;
        TearDown();
    }
}

TEST_F(ScreensTest, PauseOverlayShowsOnBackAndATapResumesWithoutAMove) {
    startRun("100 back\n120 down 400 500\n121 up 400 500\n140 down 400 500\n141 up 400 500");
    GameObject* o = game->scene().findRoot("PauseOverlay");
    ASSERT_NE(o, nullptr);
    auto* overlay = o->getComponent<PauseOverlayView>();
    ASSERT_NE(overlay, nullptr);
    int line = gc->state().currentLine;
    playTo(99);
    EXPECT_FALSE(overlay->isShown());
    playTo(100);
    EXPECT_TRUE(gc->isGamePaused());
    EXPECT_TRUE(overlay->isShown());
    playTo(121);
    EXPECT_FALSE(gc->isGamePaused()) << "the tap resumes";
    EXPECT_FALSE(overlay->isShown());
    EXPECT_EQ(gc->state().currentLine, line) << "the resuming tap is not a move";
    playTo(141);
    EXPECT_EQ(gc->state().currentLine, line + 1) << "the next tap is";
}

}  // namespace
}  // namespace zv
