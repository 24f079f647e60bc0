// The main menu in the real game scene, headless, played through input scripts: the mode unlocks owed
// by play (their news one after the other, Hard first), the purchase of a locked mode with diamonds (the
// wallet, the store and the analytics journal afterwards), and the faces of the mode buttons.

#include "support/HeadlessGame.h"

#include "achievements/Achievements.h"
#include "analytics/AnalyticsManager.h"
#include "customize/ModeUnlockController.h"
#include "game/GameController.h"
#include "platform/core/Json.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"
#include "menu/MainMenuController.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

// A test calls start with an input script, then playTo to move to a frame between two inputs, and
// looks at the menu, the popup, the store and the journal there. A test may start several times if
// it calls TearDown in between.
class MainMenuTest : public ::testing::Test {
protected:
    // The game scene on the menu with this script; before its first frame, plant changes the store.
    void start(const std::string& script, const std::function<void()>& plant = {}) {
        // The new directory leaves events with only what this start has journalled, and the
        // analytics are set up before the game so that they are there from its first frame.
        journal = std::make_unique<test::TempDir>();
        analytics = std::make_unique<AnalyticsManager>(journal->path());
        // The mode is static and outlives a scene, so a mode chosen in an earlier start would
        // otherwise still be set.
        GameModel::gameMode = GameModel::GameMode::Undefined;
        // The temporary stream closes at the end of the statement, so the script is complete
        // before the game is built with it.
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<test::HeadlessGame>(
            "game", 5, [&](EngineConfig& c) { c.inputFile = scriptDir.file("in.txt"); });
        ASSERT_TRUE(game->ok());
        Prefs::saveVisitedMainMenu(true);
        // This runs after the game is built, so a plant can look up services, and before the first
        // step, so the menu's first frame already sees the changes.
        if (plant) plant();
        // Frames 0 and 1 are played here. The button faces are filled in by then, and tests read
        // them without playing further.
        game->step(2);
        played_ = 2;
        menu = game->scene().findRoot("MainMenu")->getComponent<MainMenuController>();
        ASSERT_NE(menu, nullptr);
        popup = game->scene().findRoot("ModeUnlockPopup")->getComponent<ModeUnlockController>();
        ASSERT_NE(popup, nullptr);
        modes = findService<Achievements>();
        ASSERT_NE(modes, nullptr);
    }
    // Plays until the script's frame n has been played.
    void playTo(int n) {
        // Frames count from 0, so frame n is done after n + 1 steps. After start, playTo(30) steps
        // 31 - 2 = 29 times. Later calls in a test must name later frames.
        game->step(n + 1 - played_);
        played_ = n + 1;
    }
    // The game ends before the analytics it reports to. Tests also call this between two starts;
    // the call at the test's end then finds empty pointers and changes nothing.
    void TearDown() override {
        game.reset();
        analytics.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    // Gives the whole events in the order they were written, so callers reach the details through
    // "params". The false argument makes the parser return a discarded value for a bad line
    // instead of throwing.
    std::vector<Json> events(const std::string& name) const {
        std::vector<Json> out;
        std::ifstream in(journal->file("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            Json j = Json::parse(line, nullptr, false);
            if (j.value("name", "") == name) out.push_back(j);
        }
        return out;
    }
    // Counts openings only: an entry for a closing has shown unset and adds 0.
    static int shows(const std::string& screen) {
        int n = 0;
        for (const auto& e : ScreenJournal::entries()) n += e.shown && e.name == screen;
        return n;
    }

    test::TempDir scriptDir;
    std::unique_ptr<test::TempDir> journal;  // a fresh analytics journal per start
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<test::HeadlessGame> game;
    // These three point into the running game and are valid only until it is reset; each start
    // looks them up again.
    MainMenuController* menu = nullptr;
    ModeUnlockController* popup = nullptr;
    Achievements* modes = nullptr;

private:
    int played_ = 0;
};

TEST_F(MainMenuTest, TwoOwedUnlocksShowTwoNewsHardFirstAndTheSecondOpensWhenTheFirstCloses) {
    // The taps at frames 40 and 80 lie between the checks at 30, 70 and 110, which leaves 30
    // frames for a popup to close or open before it is looked at.
    start("40 tap mode_unlock_ok\n80 tap mode_unlock_ok\n", [] {
        Prefs::saveShowUnlockHardMode(true);
        Prefs::saveShowUnlockTimeAttack(true);
    });
    playTo(30);
    ASSERT_TRUE(popup->isShown());
    EXPECT_EQ(popup->text->key(), popup->heroModeKey) << "Hard's news comes first";
    EXPECT_FALSE(menu->inputReceiver()) << "the menu waits for the news";
    // Both debts are cleared and both unlocks stored while only the first news is on screen, so
    // the store no longer says that a second one is waiting.
    EXPECT_FALSE(Prefs::loadShowUnlockHardMode());
    EXPECT_FALSE(Prefs::loadShowUnlockTimeAttack());
    EXPECT_TRUE(Prefs::loadUnlockHardMode());
    EXPECT_TRUE(Prefs::loadUnlockTimeAttack());
    EXPECT_EQ(shows("mode_unlock"), 1);
    playTo(70);
    ASSERT_TRUE(popup->isShown()) << "the second news opens when the first closes";
    EXPECT_EQ(popup->text->key(), popup->raceModeKey);
    EXPECT_EQ(shows("mode_unlock"), 2);
    playTo(110);
    EXPECT_FALSE(popup->isShown());
    EXPECT_EQ(shows("mode_unlock"), 2);
    EXPECT_TRUE(menu->inputReceiver()) << "the menu answers once the last news is closed";
    ASSERT_EQ(events("game_mode_unlock.hard").size(), 1u);
    EXPECT_EQ(events("game_mode_unlock.hard")[0]["params"]["method"], "achievement");
    EXPECT_EQ(events("game_mode_unlock.time_attack").size(), 1u);
}

TEST_F(MainMenuTest, ALockedModeIsBoughtWithExactlyItsPriceAndOneDiamondLessChangesNothing) {
    struct Case {
        const char* what;
        const char* button;
        // The trailing underscore is needed because short is a C++ keyword.
        int32_t short_;  // diamonds below the price
        bool hard;
    };
    const Case cases[] = {
        {"Hard at its price", "hard_locked", 0, true},
        {"Hard one diamond short", "hard_locked", 1, true},
        {"Time Attack at its price", "time_attack_locked", 0, false},
        {"Time Attack one diamond short", "time_attack_locked", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The price is needed to fill the wallet before the game's first frame, so it is read from
        // a separate copy and no fixed number is written into the test.
        Achievements prices;
        prices.load();
        const int32_t price = c.hard ? prices.unlockHardModeCost : prices.unlockTimeAttackCost;
        start(std::string("20 tap ") + c.button + "\n", [&] {
            if (auto* wallet = findService<DiamondsModel>()) wallet->setDiamonds(price - c.short_);
        });
        const bool buys = c.short_ == 0;
        UiText* line2 = (c.hard ? menu->hardModeButtonLine2 : menu->timeAttackButtonLine2).get();
        ASSERT_NE(line2, nullptr);
        // The price line carries its colour as hex text inside the label, so looking for that text
        // tells whether the menu thinks the player can pay.
        const std::string hex = GameModel::colorToHex(buys ? menu->colorPositive : menu->colorNegative);
        EXPECT_NE(line2->text().find(hex), std::string::npos) << line2->text();
        playTo(30);
        const bool finished = c.hard ? modes->getHardModeAchievement().isFinished
                                     : modes->getTimeAttackAchievement().isFinished;
        EXPECT_EQ(finished, buys);
        EXPECT_EQ(c.hard ? Prefs::loadUnlockHardMode() : Prefs::loadUnlockTimeAttack(), buys);
        // An exact purchase leaves 0. One diamond short, the wallet keeps price - 1, so nothing
        // was taken for the failed attempt.
        EXPECT_EQ(findService<DiamondsModel>()->diamonds(), buys ? 0 : price - 1);
        EXPECT_EQ(popup->isShown(), buys);
        const std::vector<Json> sinks = events("diamond_sink");
        if (buys) {
            ASSERT_EQ(sinks.size(), 1u);
            EXPECT_EQ(sinks[0]["params"]["amount"], price);
            EXPECT_EQ(sinks[0]["params"]["sink"], c.hard ? "UnlockHardMode" : "UnlockTimeAttackMode");
        } else {
            EXPECT_TRUE(sinks.empty());
        }
        // Ends this case's game and journal before the next start builds new ones.
        TearDown();
    }
}

TEST_F(MainMenuTest, TheLockedFacesShowTheWayThereAndTheUnlockedOnesStartTheirMode) {
    // The same key is pressed in both halves of the test. Only the unlock planted in the second
    // half differs, so it alone decides whether the mode starts.
    start("20 key 3\n");
    GameObject* hardLocked = menu->hardModeButtonLocked.get();
    GameObject* timeLocked = menu->timeAttackButtonLocked.get();
    ASSERT_TRUE(hardLocked && timeLocked);
    EXPECT_TRUE(hardLocked->activeSelf());
    EXPECT_TRUE(timeLocked->activeSelf());
    EXPECT_EQ(menu->timeAttackButtonProgress->text(), "-") << "no time recorded yet";
    EXPECT_EQ(menu->timeAttackButtonProgressBar->fillAmount, 0);
    EXPECT_EQ(menu->hardModeButtonProgress->text(), "0 / " + std::to_string(modes->getHardModeAchievement().targetScore));
    playTo(30);
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined) << "key 3 on a locked mode starts nothing";
    EXPECT_TRUE(menu->isShown());
    TearDown();

    start("20 key 3\n", [] {
        // Unlocked before the first frame, so the menu already shows the open face when start
        // returns. Hard is left locked to show that the two are independent.
        if (auto* m = findService<Achievements>()) m->getTimeAttackAchievement().unlock();
    });
    EXPECT_FALSE(menu->timeAttackButtonLocked->activeSelf());
    EXPECT_TRUE(menu->hardModeButtonLocked->activeSelf());
    playTo(30);
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::TimeAttack);
}

TEST(MainMenuPivotTest, TheHelmetsPivotIsThePointOnThePicturesOwnOrigin) {
    struct Case {
        Vec2 centre, extents, pivot;
    };
    // The extents are half the size, so the pivot is 0.5 - centre / (2 * extents) on each axis. In
    // the third row x is 0.5 + 0.5 / 2 = 0.75 and y is 0.5 - 1 / 4 = 0.25. Zero extents would
    // divide by zero, so that row expects the middle.
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0.5f, 0.5f}},
        {{1, 0}, {1, 2}, {0, 0.5f}},
        {{-0.5f, 1}, {1, 2}, {0.75f, 0.25f}},
        {{3, 3}, {0, 0}, {0.5f, 0.5f}},  // an empty picture keeps the middle
    };
    for (const Case& c : cases) {
        const Vec2 p = MainMenuController::getSpritePivot(c.centre, c.extents);
        EXPECT_FLOAT_EQ(p.x, c.pivot.x);
        EXPECT_FLOAT_EQ(p.y, c.pivot.y);
    }
}

}  // namespace
}  // namespace zv
