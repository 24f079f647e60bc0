// What a run tells the systems around it, read where they would read it: the analytics journal and the
// run's play counts; in the game scene headless, and in the game itself run as a process.

#include "support/ChildProcess.h"
#include "support/GameSceneFixture.h"

#include "analytics/AnalyticsManager.h"
#include "hud/BoostButton.h"
#include "input/InputController.h"
#include "platform/core/DateTime.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/DiamondsModel.h"
#include "progress/Prefs.h"
#include "skills/BoostModel.h"
#include "skills/SkillsModel.h"
#include "looks/CharactersModel.h"
#include "looks/TrailsModel.h"
#include "platform/core/Assets.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <memory>
#include <optional>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace zv {
namespace {

using Count = RunEvents::PlayCount;

// The events in folder's journal named name, oldest first.
std::vector<Json> eventsNamed(const std::string& folder, const std::string& name) {
    // Reads the journal as one JSON object per line. Parsing with exceptions off turns a broken
    // line into a value that is no object, so it is skipped and not thrown on. A journal that
    // cannot be opened gives an empty list, the same as one without such events.
    std::vector<Json> out;
    std::ifstream in(folder + "/" + AnalyticsJournal::FILE_NAME);
    for (std::string l; std::getline(in, l);) {
        Json e = Json::parse(l, nullptr, false);
        if (e.is_object() && e["name"] == name) out.push_back(e);
    }
    return out;
}

// Compared as a whole with an event's params, so an extra or absent key fails the test as much as
// a wrong value.
Json startData(const char* character, const char* trail, const char* mode, const char* control, const char* shield) {
    return {{"character", character}, {"trail", trail}, {"game_mode", mode}, {"control_method", control},
            {"shield", shield}};
}

// The game scene with the program's analytics beside it, as the game runs it.
class RunBookkeepingTest : public test::GameSceneFixture {
protected:
    // The clock is pinned and the analytics exist before the scene is built. The dev flag goes up
    // front as well, so that only the scene's own start can have taken it down by the time a test
    // looks.
    void SetUp() override {
        DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 9, 0, 0));
        analytics = std::make_unique<AnalyticsManager>(journalDir.path());
        // Left from an earlier scene: the new one says which build it is.
        analytics->setDevBuild(true);
        GameSceneFixture::SetUp();
    }
    // Undoes SetUp in reverse: the scene goes while the analytics still exist, and the clock is
    // released last. The end-of-run test calls this pair by hand between modes, so both must stand
    // being repeated on one fixture object.
    void TearDown() override {
        GameSceneFixture::TearDown();
        analytics.reset();
        DateTime::setNowOverride(std::nullopt);
    }

    // Declared ahead of the analytics, so the folder outlives them at destruction. It also stays
    // the same folder when a test repeats TearDown and SetUp.
    test::TempDir journalDir;
    std::unique_ptr<AnalyticsManager> analytics;
};

// One row: the setup put in place before a run starts, then what must come of it. The play count
// is expected in each row, the event only where sent is not null.
struct StartCase {
    GameModel::GameMode mode;
    Count count;
    int shieldLevel = 0;
    bool tap = false;
    std::optional<int32_t> characterId, trailId;  // stored choices (none: the table's defaults)
    bool devBuild = false;
    Json sent;  // null: no "start_game"
};

class RunStartTest : public RunBookkeepingTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(RunStartTest, ARunStartTellsAnalyticsItsSetupAndCountsThePlayOfItsMode) {
    const StartCase& c = GetParam();
    ASSERT_FALSE(analytics->isDevBuild()) << "the game scene says it is no development build";
    // The scene is already up by now, so the level is stored first and the skills are then loaded
    // again to take it in.
    Prefs::saveSkillLevel("shield", c.shieldLevel);
    findService<SkillsModel>()->loadSkills();
    if (c.tap) findService<InputController>()->setInputMode(InputController::InputMode::Tap);
    if (c.characterId) Prefs::saveSelectedCharacterId(*c.characterId);
    if (c.trailId) Prefs::saveSelectedTrailId(*c.trailId);
    // The catalogues read the store as the scene starts; they read these choices as the next scene would.
    ASSERT_TRUE(findService<CharactersModel>()->loadCatalogueFile(Assets::path("content/looks.json")));
    ASSERT_TRUE(findService<TrailsModel>()->loadCatalogueFile(Assets::path("content/looks.json")));
    findService<CharactersModel>()->initSelectedItem();
    // Set only after the check above has seen the scene's own value, and before the run starts,
    // since the start event depends on it.
    analytics->setDevBuild(c.devBuild);
    std::vector<Count> counted;
    // Subscribed before startRun, as the play is counted during that call. The handle belongs to
    // an object of this scene, which ends the subscription when it goes.
    gc->events().playCounted.subscribe(game->scene().createObject("Missions")->handle(),
                                       [&counted](Count n) { counted.push_back(n); });

    startRun(c.mode);
    EXPECT_EQ(counted, std::vector<Count>{c.count}) << "counted in every build";
    std::vector<Json> starts = eventsNamed(journalDir.path(), "start_game");
    if (c.sent.is_null()) {
        EXPECT_TRUE(starts.empty());
        return;
    }
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0]["params"], c.sent);
}

// Empty braces leave a choice unstored. The last row repeats the first with the dev build on: the
// play still counts as Adventure, but the null at its end expects no event.
INSTANTIATE_TEST_SUITE_P(
    Modes, RunStartTest,
    ::testing::Values(
        StartCase{GameModel::GameMode::Normal, Count::Adventure, 0, false, {}, {}, false,
                  startData("Cube", "Classic", "normal", "swipe", "none")},
        // A shield skill puts the helmet on at the start: its look is named.
        StartCase{GameModel::GameMode::Hard, Count::Hero, 1, false, {}, {}, false,
                  startData("Cube", "Classic", "hard", "swipe", "Gold")},
        // A random character is named so; a stored trail the catalogue does not hold is not worn.
        StartCase{GameModel::GameMode::TimeAttack, Count::Race, 0, true, CharactersModel::RANDOM_ITEM_ID, 9, false,
                  startData("Random", "Classic", "time_attack", "tap", "none")},
        StartCase{GameModel::GameMode::Normal, Count::Adventure, 0, false, {}, {}, true, nullptr}));

TEST_F(RunBookkeepingTest, TheRunsDiamondSpendingReachesAnalytics) {
    startRun();
    // The helper returns what it paid, so the event is checked against the real price and not a
    // number fixed here.
    const int32_t cost = buyBoostWithDiamonds();
    std::vector<Json> sinks = eventsNamed(journalDir.path(), "diamond_sink");
    ASSERT_EQ(sinks.size(), 1u);
    EXPECT_EQ(sinks[0]["params"], (Json{{"amount", cost}, {"sink", "BuyBoost"}}));
}

TEST_F(RunBookkeepingTest, TheEndOfARunIsReportedInTheOrderItsReceiversExpect) {
    struct Case {
        GameModel::GameMode mode;
        std::vector<std::string> keys;  // of "end_game.<mode>", in order
    };
    const Case cases[] = {
        {GameModel::GameMode::Normal,
         {"time", "diamonds", "deathCause", "continue_game", "levelIndex", "score", "pickup_zoom"}},
        {GameModel::GameMode::Hard, {"time", "diamonds", "deathCause", "continue_game", "score", "pickup_zoom"}},
        {GameModel::GameMode::TimeAttack, {"time", "diamonds", "deathCause", "continue_game", "score"}},
    };
    for (const Case& c : cases) {
        // The framework has already run SetUp once, so each pass begins by taking down the scene
        // that stands and building a new one. The last scene is left for the framework's own
        // TearDown.
        TearDown();
        SetUp();
        std::vector<std::string> heard;
        RunEvents& e = gc->events();
        ObjectHandle ear = game->scene().createObject("Ear")->handle();
        // All four kinds of event go into one list, which makes the order between them visible.
        // The prefixes keep apart an achievement and a mission that share a name, such as
        // BEAT_X_DISTANCE_IN_ADVENTURE.
        e.runReported.subscribe(ear, [&](const EndGameEvent& r) { heard.push_back("summary " + r.gameModeName); });
        e.achievementProgress.subscribe(ear, [&](const std::string& t, bool, int32_t) { heard.push_back("a " + t); });
        e.missionProgress.subscribe(ear, [&](const std::string& t, int32_t) { heard.push_back("m " + t); });
        e.leaderboardScore.subscribe(ear, [&](const std::string& b, int64_t) { heard.push_back("board " + b); });
        startRun(c.mode);
        analytics->setDevBuild(false);
        climb(4);
        fallIntoAGap();
        game->step(60);
        const std::string name = GameModel::getGameModeName(c.mode);
        std::vector<Json> ends = eventsNamed(journalDir.path(), "end_game." + name);
        ASSERT_EQ(ends.size(), 1u) << name;
        std::vector<std::string> keys;
        for (const auto& [k, v] : ends[0]["params"].items()) keys.push_back(k);
        // The journal's own reader sorts the keys; the line keeps them as written.
        std::ifstream in(journalDir.path() + "/" + AnalyticsJournal::FILE_NAME);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Each key is sought from the event's name onward and must lie beyond the one before it:
        // "time" ahead of "diamonds", and so on. The quotes and colon in the pattern keep a key
        // from matching inside a longer one or a value.
        size_t at = text.find("end_game." + name), last = 0;
        for (const std::string& k : c.keys) {
            size_t p = text.find("\"" + k + "\":", at);
            EXPECT_NE(p, std::string::npos) << name << ": " << k;
            EXPECT_GT(p, last) << name << ": " << k << " in its place";
            last = p;
        }
        // With the listed keys all found, an equal count means the event carries no others.
        EXPECT_EQ(keys.size(), c.keys.size()) << name;
        ASSERT_FALSE(heard.empty()) << name;
        const auto first = std::find(heard.begin(), heard.end(), "summary " + name);
        ASSERT_NE(first, heard.end()) << name;
        // What was heard during the run is cut off here; only the part from the summary on has a
        // fixed order.
        std::vector<std::string> after(first, heard.end());
        if (c.mode == GameModel::GameMode::Normal) {
            const std::vector<std::string> expected{"summary normal", "a BEAT_X_DISTANCE_IN_ADVENTURE",
                "m BEAT_X_DISTANCE_IN_ADVENTURE", "m END_GAME_BETWEEN_X_AND_Y_JUMPS_Z_TUMES_IN_A_ROW_ADVENTURE",
                "m COLLECT_X_OR_MORE_DIAMONDS_IN_Z_GAMES_IN_A_ROW_ADVENTURE",
                "m USE_AT_LEAST_X_BOMBS_IN_Y_GAMES_IN_A_ROW_ADVENTURE",
                "m GATHER_AT_LEAST_X_DIAMONDS_USING_MANGETS_IN_Y_GAMES_IN_A_ROW_ADVENTURE",
                "m USE_X_BOMBS_IN_A_SINGLE_GAME", "m USE_X_MAGNET_IN_A_SINGLE_GAME",
                "m COLLECT_X_DIAMONDS_IN_SINGLE_GAME", "a COLLECT_X_DIAMONDS_IN_SINGLE_GAME", "board Normal"};
            EXPECT_EQ(after, expected);
            // The search stops short of the summary, so getting first back means not found.
            EXPECT_NE(std::find(heard.begin(), first, "a PLAY_ADVENTURE_X_TIMES"), first) << "the play was counted";
        }
        if (c.mode == GameModel::GameMode::TimeAttack) {
            auto isBoard = [](const std::string& h) { return h.rfind("board", 0) == 0; };
            EXPECT_EQ(std::count_if(after.begin(), after.end(), isBoard), 0) << "no checkpoint reached: no board";
        }
    }
}

// The game as players start it: its analytics live for the whole program and hear every run.
TEST(RunBookkeepingProcessTest, AnAutoplayedGameTellsAnalyticsOfEveryRunStart) {
    for (const char* mode : {"normal", "hard", "time_attack"}) {
        SCOPED_TRACE(mode);
        // A new folder for each mode: no stored choice carries over, which is why the default
        // looks and the swipe control are expected below.
        test::TempDir dir;
        const std::string report = dir.file("report.json");
        pid_t pid = test::spawnQuiet({ZORVANE_BINARY, "--headless", "--autoplay", "--autoplay-skill", "0.6", "--mode",
                                      mode, "--frames", "3000", "--seed", "3", "--data-dir", dir.file("data"),
                                      "--report", report},
                                     dir.file("stderr.txt"));
        ASSERT_GT(pid, 0);
        int status = 0;
        // Waits for the game to exit before its report and journal are read, so neither is seen
        // half written.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // The exit status means something only after a normal exit; a child ended by a signal
        // fails on the first half.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "stderr in " << dir.file("stderr.txt");

        std::optional<Json> r = loadJsonFile(report);
        ASSERT_TRUE(r && (*r)["runs"].is_array());
        const size_t runs = (*r)["runs"].size();
        // With two runs or more, a single event sent at program start could not pass for one event
        // a run.
        ASSERT_GE(runs, 2u) << "the autoplayer dies now and then";
        std::vector<Json> starts = eventsNamed(dir.file("data"), "start_game");
        EXPECT_EQ(starts.size(), runs) << "one event a run";
        for (const Json& s : starts) EXPECT_EQ(s["params"], startData("Cube", "Classic", mode, "swipe", "none"));
    }
}

}  // namespace
}  // namespace zv
