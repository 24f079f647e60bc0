// The skills screen in the real game scene, headless, played through input scripts from the title: a
// level bought for diamonds (or refused when the wallet is short, or not offered at the top), and the
// power-up sold for diamonds or a rewarded video; what the store, the wallet and analytics keep after.

#include "support/HeadlessGame.h"

#include "analytics/AnalyticsManager.h"
#include "audio/SoundObserver.h"
#include "platform/core/DateTime.h"
#include "platform/core/Json.h"
#include "platform/core/ScreenJournal.h"
#include "platform/services/App.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/RewardedVideo.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"
#include "screens/SkillButtonController.h"
#include "skills/SkillsModel.h"
#include "support/HeardSounds.h"
#include "support/PastTutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

using Heard = test::HeardSounds;

// Each case is one call of play, which builds a whole game for the given store and runs the script
// to its end. Afterwards the test compares what is left in the store, the analytics file, the
// sounds and the drawn elements.
class SkillsScreenTest : public ::testing::Test {
protected:
    // What a case begins with. Skills not named in levels keep what the new store holds, and
    // videos are off unless a case asks for them.
    struct Store {
        int32_t diamonds = 0;
        std::vector<std::pair<std::string, int32_t>> levels;
        bool videos = false;  // the rewarded videos' switch
    };

    // The title with this store, this script played through to its last frame plus one.
    void play(const Store& store, const std::string& script, int frames) {
        // The mode belongs to the process, so one left by an earlier game would otherwise be there
        // as this one starts.
        GameModel::gameMode = GameModel::GameMode::Undefined;
        std::ofstream(scriptDir.file("in.txt")) << script;
        // Removed before the manager is made, so events lists only what this case sent.
        std::filesystem::remove(journalDir.file("analytics.jsonl"));
        analytics = std::make_unique<AnalyticsManager>(journalDir.path());
        // The input file is set in the configuration, which the game reads as it is built, so the
        // script has to be on disk by now.
        game = std::make_unique<test::HeadlessGame>(
            "game", 5, [&](EngineConfig& c) { c.inputFile = scriptDir.file("in.txt"); });
        ASSERT_TRUE(game->ok());
        Prefs::saveVisitedMainMenu(true);
        test::markTutorialDone();
        // The wallet and the levels go in after the game is up and before its first step from
        // here, so the skills screen, opened later by the script, shows them.
        Prefs::saveDiamonds(store.diamonds);
        for (const auto& [skill, level] : store.levels) Prefs::saveSkillLevel(skill, level);
        RewardedVideo::setEnabled(store.videos);
        // Sounds heard by an earlier case are dropped before this game plays its frames.
        heard.names.clear();
        App::services().add<SoundObserver>(heard, {}, Services::Lifetime::Session);
        game->step(frames);
    }
    // Also called at the end of each case in a loop. The observer is a member of the fixture
    // registered for the whole session, so it is taken out here, and the video switch goes back on
    // for the tests that follow.
    void TearDown() override {
        App::services().remove<SoundObserver>(heard);
        game.reset();
        analytics.reset();
        RewardedVideo::setEnabled(true);
        DateTime::setNowOverride(std::nullopt);
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    // The analytics events sent, "name {params}" (the parameters by name), in order.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        std::ifstream in(journalDir.file("analytics.jsonl"));
        // The file holds one JSON object to a line, in the order sent.
        for (std::string line; std::getline(in, line);) {
            Json e = Json::parse(line, nullptr, false);
            // The parameters are written without spaces, for example upgrade_skill
            // {"level":1,"skill":"Bomb"}, and the expected texts have to match that to the
            // character.
            out.push_back(e.value("name", "") + " " + e["params"].dump());
        }
        return out;
    }
    static bool drawn(const std::string& name) { return shownText(name).has_value(); }
    // An element drawn without text gives an empty string and a missing one gives no value, so
    // drawn does not confuse the two.
    static std::optional<std::string> shownText(const std::string& name) {
        for (const UiElement& e : UiSystem::drawnElements())
            if (e.name == name) return e.text;
        return std::nullopt;
    }

    // Declared before the game and the analytics, so the directories outlive both when the fixture
    // is destroyed.
    test::TempDir scriptDir, journalDir;
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<test::HeadlessGame> game;
    Heard heard;
};

TEST_F(SkillsScreenTest, AnUpgradeRaisesTheStoredLevelByOneForItsPriceWhenTheWalletHoldsIt) {
    struct Case {
        const char* what;
        const char* skill;
        const char* name;  // as the table names it, and analytics
        int32_t level;     // bought before
        int32_t price;
        int32_t diamonds;
        bool bought;
    };
    // The edges are a wallet that holds exactly the price, 1200 - 1200 = 0, and one that is short
    // by one, 449 against 450. The first must buy and the second must leave everything as it was.
    const Case cases[] = {
        {"the first bomb level", "bomb", "Bomb", 0, 150, 1000, true},
        {"the last helmet level, paid to the last diamond", "shield", "Helmet", 2, 1200, 1200, true},
        {"the backpack", "backpack", "Backpack", 0, 500, 600, true},
        {"one diamond short", "magnet", "Magnet", 1, 450, 449, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string button = std::string("upgrade_") + c.skill;
        play({c.diamonds, {{c.skill, c.level}}}, "20 tap skills\n40 tap " + button + "\n", 60);
        EXPECT_TRUE(ScreenJournal::isShown("skills"));
        EXPECT_FALSE(ScreenJournal::isShown("main_menu"));
        EXPECT_EQ(Prefs::loadSkillLevel(c.skill), c.bought ? c.level + 1 : c.level);
        EXPECT_EQ(Prefs::loadDiamonds(), c.bought ? c.diamonds - c.price : c.diamonds);
        // Stays empty for a refusal, which must send nothing at all. For a purchase the new level
        // is reported first and the diamonds spent second.
        std::vector<std::string> expected;
        if (c.bought)
            expected = {"upgrade_skill {\"level\":" + std::to_string(c.level + 1) + ",\"skill\":\"" + c.name + "\"}",
                        "diamond_sink {\"amount\":" + std::to_string(c.price) + ",\"sink\":\"UpgradeSkill\"}"};
        EXPECT_EQ(events(), expected);
        // One sound or the other, never both: the register for a purchase, the woosh for a
        // refusal.
        EXPECT_EQ(heard.has("cash_register"), c.bought);
        EXPECT_EQ(heard.has("woosh"), !c.bought);
        TearDown();
    }
}

// The top differs by skill: zoom is full at 3 and the backpack at 1, while the bomb at 2 still has
// a level to sell.
TEST_F(SkillsScreenTest, ASkillAtItsTopLevelOffersNoUpgrade) {
    play({5000, {{"zoom", 3}, {"backpack", 1}, {"bomb", 2}}}, "20 tap skills\n", 40);
    for (const char* skill : {"zoom", "backpack"}) {
        EXPECT_FALSE(drawn(std::string("upgrade_") + skill)) << skill;
        EXPECT_TRUE(drawn(std::string("maxed_") + skill)) << skill;
    }
    EXPECT_EQ(shownText("upgrade_bomb"), "1200") << "the price of the level after the two bought";
    EXPECT_FALSE(drawn("maxed_bomb"));
}

TEST_F(SkillsScreenTest, BackByKeyPadOrButtonReturnsToTheTitle) {
    for (const char* back : {"key Escape", "pad b", "tap back"}) {
        SCOPED_TRACE(back);
        // An empty store is enough, as nothing is bought here.
        play({0, {}}, std::string("20 tap skills\n40 ") + back + "\n", 60);
        EXPECT_FALSE(ScreenJournal::isShown("skills"));
        EXPECT_TRUE(ScreenJournal::isShown("main_menu"));
        TearDown();
    }
}

TEST_F(SkillsScreenTest, TheKeyboardAndTheGamepadReachTheScreenAndBuy) {
    // Up shows the focus on the title's last button, skills, and Enter presses it; on the screen the focus starts
    // on the first row's upgrade (the helmet's).
    for (const char* press : {"key Return", "pad a"}) {
        SCOPED_TRACE(press);
        // The same button is pressed twice: at 30 it opens the screen and at 50 it buys on the row
        // in focus. The 1000 diamonds make sure that the purchase is not refused.
        play({1000, {}}, std::string("20 key Up\n30 ") + press + "\n50 " + press + "\n", 70);
        EXPECT_TRUE(ScreenJournal::isShown("skills"));
        EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined) << "Enter on the focused button starts no run";
        EXPECT_EQ(Prefs::loadSkillLevel("shield"), 1);
        TearDown();
    }
}

TEST_F(SkillsScreenTest, ThePowerUpIsSoldForDiamondsOrAWatchedVideo) {
    struct Case {
        const char* what;
        bool videos;
        int32_t diamonds;
        const char* buy;  // the script's lines after the pop-up opened at frame 160
        bool granted;
        int32_t diamondsAfter;
        std::vector<std::string> events;
    };
    // The price is 150, so 200 leaves 50 and 149 is one short. In the video cases the wallet is
    // empty, so only the watched video can have paid.
    const Case cases[] = {
        {"for diamonds", false, 200, "180 tap power_up_diamonds\n", true, 50,
         {"power_up_skills {\"currency\":\"diamonds\"}", "diamond_sink {\"amount\":150,\"sink\":\"PowerUpSkill\"}"}},
        {"for diamonds the wallet does not hold", false, 149, "180 tap power_up_diamonds\n", false, 149, {}},
        {"for a video watched to the end", true, 0, "180 tap power_up_video\n190 video watch\n", true, 0,
         {"power_up_skills {\"currency\":\"video\"}"}},
        {"for a video closed early", true, 0, "180 tap power_up_video\n190 video close\n", false, 0, {}},
        {"closed without buying", false, 1000, "180 tap power_up_close\n", false, 1000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set inside the loop because TearDown clears it. With the clock standing still a power-up
        // cannot run out before the checks.
        DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 15, 30, 0));
        // The stand-in's first video is ready two seconds after start-up.
        play({c.diamonds, {{"magnet", 1}}, c.videos}, std::string("140 tap skills\n160 tap power_up\n") + c.buy, 230);
        SkillsModel* skills = findService<SkillsModel>();
        ASSERT_NE(skills, nullptr);
        // The pop-up has to be gone in every case, also after a refused purchase or a video closed
        // early.
        EXPECT_FALSE(ScreenJournal::isShown("power_up"));
        EXPECT_EQ(skills->isBoostActive(), c.granted);
        // The level in effect is the bought 1 plus the 1 lent, so 2 while the power-up runs.
        EXPECT_EQ(skills->getSkillLevel(SkillsModel::Skills::Magnet), c.granted ? 2 : 1);
        EXPECT_EQ(skills->getSkillRealLevel(SkillsModel::Skills::Magnet), 1) << "the bought level stays";
        // The store must not take in the lent level, or it would remain after the power-up has
        // ended.
        EXPECT_EQ(Prefs::loadSkillLevel("magnet"), 1);
        EXPECT_EQ(Prefs::loadDiamonds(), c.diamondsAfter);
        EXPECT_EQ(events(), c.events);
        EXPECT_EQ(drawn("power_up"), !c.granted) << "the offer, or the clock while it runs";
        EXPECT_EQ(drawn("power_up_clock"), c.granted);
        // The magnet's row: its bought level, then the one the power-up lends.
        GameObject* rowObject = game->scene().findPath("SkillsScreen/Rows/magnet");
        auto* row = rowObject ? rowObject->getComponent<SkillButtonController>() : nullptr;
        // Fatal, because the colours below are read through this row.
        ASSERT_TRUE(row && row->levels.get());
        std::vector<Color> pips;
        for (GameObject* pip : row->levels.get()->children()) pips.push_back(pip->getComponent<UiImage>()->color);
        // Four pips for a bought level of 1: the first is lit, the second has the power-up's
        // colour if it was granted, and the other two stay off.
        const std::vector<Color> expectedPips{row->onColor, c.granted ? row->boostActiveColor : row->offColor,
                                              row->offColor, row->offColor};
        EXPECT_EQ(pips, expectedPips);
        TearDown();
    }
}

}  // namespace
}  // namespace zv
