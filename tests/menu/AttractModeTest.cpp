// The attract mode in the real game scene, headless: after the idle wait the built-in player climbs
// behind the menu, and nothing of it stays: the store's rows, the analytics journal and the sounds
// (music only) are as before; a key brings the menu back at once without pressing anything on it.

#include "support/HeadlessGame.h"
#include "support/HeardSounds.h"
#include "support/RawDb.h"
#include "support/TrackDumpReader.h"

#include "analytics/AnalyticsManager.h"
#include "dev/AttractModeController.h"
#include "dev/RunReport.h"
#include "dev/TrackDump.h"
#include "menu/MainMenuController.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "progression/MissionManager.h"
#include "progress/Prefs.h"
#include "run/AttractMode.h"
#include "run/GameModel.h"
#include "run/RunContext.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

class AttractModeTest : public ::testing::Test {
protected:
    void start(const std::string& script) {
        GameModel::gameMode = GameModel::GameMode::Undefined;
        analytics = std::make_unique<AnalyticsManager>(journal.path());
        // The missions outlive the scene, as in the game (made by main).
        missions = std::make_unique<MissionManager>();
        App::services().add<SoundObserver>(heard, {}, Services::Lifetime::Session);
        std::ofstream(scriptDir.file("in.txt")) << script;
        game = std::make_unique<test::HeadlessGame>("game", 7, [&](EngineConfig& c) {
            c.inputFile = scriptDir.file("in.txt");
            c.dataDir = dataDir.path();
        });
        ASSERT_TRUE(game->ok());
        Prefs::saveVisitedMainMenu(true);
    }
    void TearDown() override {
        TrackDump::instance().close();  // a test that stopped early leaves no dump open for the next
        game.reset();
        App::services().remove<SoundObserver>(heard);
        missions.reset();
        analytics.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
        AttractMode::active = false;
        AttractMode::restartPending = false;
    }
    // Plays until the script's frame n has been played.
    void playTo(int n) {
        game->step(n + 1 - played_);
        played_ = n + 1;
    }
    AttractModeController* attract() {
        GameObject* o = game->scene().findRoot("AttractMode");
        return o ? o->getComponent<AttractModeController>() : nullptr;
    }
    MainMenuController* menu() {
        GameObject* o = game->scene().findRoot("MainMenu");
        return o ? o->getComponent<MainMenuController>() : nullptr;
    }
    std::vector<std::string> storedRows() {
        EXPECT_TRUE(Prefs::save());
        test::RawDb db(dataDir.file("prefs.sqlite3"));
        return db.rows("SELECT key, value FROM prefs ORDER BY key");
    }
    // Every mission's progress as the long-lived manager holds it in memory.
    std::vector<int32_t> missionsProgress() const {
        std::vector<int32_t> out;
        for (const MissionModel& m : missions->missions()) out.push_back(m.currentProgress);
        return out;
    }
    std::vector<std::string> journalLines() const {
        std::vector<std::string> out;
        std::ifstream in(journal.file("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // The effects heard: everything but the music tracks.
    std::vector<std::string> effectsHeard() const {
        std::vector<std::string> out;
        for (const std::string& n : heard.names)
            if (n.find("_music") == std::string::npos) out.push_back(n);
        return out;
    }
    static std::vector<ScreenJournal::Entry> entriesOf(const std::string& name) {
        std::vector<ScreenJournal::Entry> out;
        for (const auto& e : ScreenJournal::entries())
            if (e.name == name) out.push_back(e);
        return out;
    }

    test::TempDir scriptDir, dataDir, journal;
    std::unique_ptr<AnalyticsManager> analytics;
    std::unique_ptr<MissionManager> missions;
    test::HeardSounds heard;
    std::unique_ptr<test::HeadlessGame> game;
    int played_ = 0;
};

TEST_F(AttractModeTest, AfterTheIdleWaitARunPlaysBehindTheMenuAndLeavesNothingBehind) {
    // 30 s of the menu at 60 frames a second are 1,800 frames; the key comes well into the
    // demonstration (past a restart or two of its runs), then the menu must be back the next frame.
    constexpr int KEY_FRAME = 3000;
    start(std::to_string(KEY_FRAME) + " key Down\n");
    playTo(60);
    ASSERT_TRUE(attract() && menu());
    ASSERT_TRUE(menu()->isShown() && menu()->inputReceiver());
    const std::vector<std::string> rowsBefore = storedRows();
    const std::vector<std::string> linesBefore = journalLines();
    const std::vector<int32_t> missionsBefore = missionsProgress();
    const size_t reportedBefore = RunReport::instance().runs().size();
    const std::string dumpPath = journal.file("track.jsonl");
    ASSERT_TRUE(TrackDump::instance().open(dumpPath));
    ASSERT_FALSE(rowsBefore.empty());
    heard.names.clear();

    playTo(60 + 29 * 60);
    EXPECT_FALSE(attract()->isAttracting()) << "29 s of idle are not enough";
    playTo(1830);
    ASSERT_TRUE(attract()->isAttracting());
    EXPECT_TRUE(ScreenJournal::isShown("attract"));
    EXPECT_TRUE(menu()->isShown()) << "the menu stays up over the run";
    RunContext* run = game->scene().services().find<RunContext>();
    ASSERT_TRUE(run);
    playTo(2000);
    EXPECT_GT(game->scene().services().find<RunContext>()->getCurrentLine(), 5) << "the built-in player climbs";

    playTo(KEY_FRAME - 1);
    EXPECT_TRUE(attract()->isAttracting());
    EXPECT_EQ(effectsHeard(), std::vector<std::string>{}) << "only the music plays";
    EXPECT_FALSE(heard.names.empty()) << "the music plays on";
    playTo(KEY_FRAME + 1);
    ASSERT_TRUE(attract() && menu());
    EXPECT_EQ(RunReport::instance().runs().size(), reportedBefore) << "the report's runs leave the demonstration out";
    TrackDump::instance().close();
    EXPECT_TRUE(test::TrackDumpReader::read(dumpPath).lines.empty()) << "and so does the track dump";
    EXPECT_FALSE(attract()->isAttracting());
    EXPECT_FALSE(AttractMode::active);
    EXPECT_FALSE(Settings::store().isSandboxed());
    EXPECT_FALSE(ScreenJournal::isShown("attract"));
    const auto shown = entriesOf("attract");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().frame, KEY_FRAME) << "hidden on the key's own frame";
    EXPECT_TRUE(menu()->isShown());
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined) << "the key started no run";
    EXPECT_FALSE(game->scene().services().find<RunContext>()->isGameStarted());
    EXPECT_EQ(attract()->idleTime(), 0.0f) << "the idle wait starts again";
    EXPECT_EQ(effectsHeard(), std::vector<std::string>{}) << "the key pressed nothing (no click)";

    EXPECT_EQ(storedRows(), rowsBefore) << "the store is as it was";
    EXPECT_EQ(journalLines(), linesBefore) << "analytics heard nothing";
    EXPECT_EQ(missionsProgress(), missionsBefore) << "the missions, kept in memory past the scene, heard nothing";

    // The wait starts over: 30 s more bring the demonstration back.
    playTo(KEY_FRAME + 1 + 1820);
    EXPECT_TRUE(attract()->isAttracting());
}

TEST_F(AttractModeTest, AnyInputOnTheMenuPutsTheWaitBack) {
    struct Case {
        const char* what;
        const char* line;
    };
    const Case cases[] = {
        {"a key", "key Tab"},
        {"the pointer", "move 100 100"},
        {"a gamepad button", "pad down"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        played_ = 0;
        // Input at 25 s: 30 s after it (not after the start) the demonstration begins.
        start("1500 " + std::string(c.line) + "\n");
        playTo(1500 + 1700);
        EXPECT_FALSE(attract()->isAttracting());
        playTo(1500 + 1830);
        EXPECT_TRUE(attract()->isAttracting());
        TearDown();
    }
}

}  // namespace
}  // namespace zv
