// Scores, best scores and time-attack records: what is stored, and when.

#include "support/HeadlessGame.h"

#include "scoring/GameStats.h"
#include "scoring/ScoreModel.h"
#include "scoring/TimeCheckpoint.h"
#include "scoring/TimeModel.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "platform/graphics/TextRenderer.h"
#include "progress/Prefs.h"
#include "game/GameController.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Boots the real game scene headless and works its score model, time model, checkpoints and
// statistics by hand. start() resets the static game mode, creates the game, runs an optional hook
// and steps two frames, after which the controller can be found. What the models should find
// stored at load belongs in that hook; the mode is set after start(). Tests then change the
// controller's state or call the models directly and look at what Prefs holds.
class ScoreAndTimeTest : public ::testing::Test {
protected:
    void start(const std::function<void()>& beforeScene = {}) {
        GameModel::gameMode = GameModel::GameMode::Undefined;
        game = std::make_unique<test::HeadlessGame>("game", 3, [&](EngineConfig&) {});
        ASSERT_TRUE(game->ok());
        // After the game is created but before its first frames, so the time model finds the
        // records saved here when it loads.
        if (beforeScene) beforeScene();
        game->step(2);
        gc = findService<GameController>();
    }
    void TearDown() override {
        // gc points into the game and must not be used after this. The mode is static and would
        // otherwise carry over into the next test.
        game.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    std::unique_ptr<test::HeadlessGame> game;
    GameController* gc = nullptr;
};

TEST_F(ScoreAndTimeTest, BestScoreIsWrittenLineByLineOncePassed) {
    start();
    // Slot 1 is the best score of Normal mode. It is saved after the scene has loaded and still
    // counts below.
    Prefs::saveHighscore(1, 3);
    ScoreModel* sm = gc->parts.scoreModel.get();
    ASSERT_NE(sm, nullptr);
    GameModel::gameMode = GameModel::GameMode::Normal;
    // 2 is below the best of 3. The next point ties it, which counts as a high score but leaves
    // the stored 3, and the one after that stores 4.
    sm->addScore(2);
    EXPECT_FALSE(sm->isHighscore());
    sm->addScore(1);
    EXPECT_TRUE(sm->isHighscore()) << "equal to the old best counts";
    EXPECT_EQ(Prefs::loadHighscore(1), 3);
    sm->addScore(1);
    EXPECT_EQ(Prefs::loadHighscore(1), 4) << "written at once, not at game over";
    EXPECT_EQ(sm->getHighscore(GameModel::GameMode::TimeAttack), 0);
    GameModel::gameMode = GameModel::GameMode::TimeAttack;
    // The same 4 points are now held against time attack's best of 0: the mode is looked up at the
    // call.
    EXPECT_TRUE(sm->isHighscore());
}

TEST_F(ScoreAndTimeTest, TimeRecordsRoundTripAsTheirJson) {
    start();
    TimeModel* tm = gc->parts.timeModel.get();
    tm->setTimeRecord(10, 6.5f);
    tm->setTimeRecord(20, 13.25f);
    tm->setTimeRecord(10, 6.0f);
    tm->saveTimerRecords();
    auto j = Json::parse(Prefs::loadTimeRecords());
    ASSERT_TRUE(j["records"].is_array());
    ASSERT_EQ(j["records"].size(), 2u);
    EXPECT_EQ(j["records"][0]["line"], 10) << "in the order the lines were first recorded";
    EXPECT_FLOAT_EQ(j["records"][0]["time"].get<float>(), 6.0f);
    TimeModel::TimeRecordWrapper w;
    // An object without a records list is readable and means no records, not an error.
    EXPECT_TRUE(TimeModel::TimeRecordWrapper::fromText("{}", w));
    EXPECT_TRUE(w.records.empty());
}

// Stored times are written as a float writer writes them: the shortest text that reads back as the same
// float, with no noise from widening to a double; older texts with the noise still read.
TEST_F(ScoreAndTimeTest, StoredTimesAreTheShortestTextOfTheirFloat) {
    start();
    TimeModel* tm = gc->parts.timeModel.get();
    const float noisy = 1.4999993f;  // a time as 90 steps of a 1/60 s frame might sum to
    tm->setTimeRecord(10, noisy);
    tm->setTimeRecord(20, 6.5f);
    tm->saveTimerRecords();
    const std::string text = Prefs::loadTimeRecords();
    // The closing brace in the searched text proves that no further digits follow.
    EXPECT_NE(text.find("\"time\":1.4999993}"), std::string::npos) << text;
    EXPECT_NE(text.find("\"time\":6.5}"), std::string::npos) << text;
    TimeModel::TimeRecordWrapper w;
    ASSERT_TRUE(TimeModel::TimeRecordWrapper::fromText(text, w));
    ASSERT_EQ(w.records.size(), 2u);
    // Compared exactly on purpose: a nearly equal float would mean that the text lost precision.
    EXPECT_EQ(w.records[0].time, noisy) << "the same float back";
    ASSERT_TRUE(TimeModel::TimeRecordWrapper::fromText(R"({"records":[{"line":10,"time":1.4999992847442627}]})", w));
    // w still held two records from the read before, so fromText replaces them rather than adding
    // to them.
    ASSERT_EQ(w.records.size(), 1u);
    EXPECT_EQ(w.records[0].time, noisy) << "an older text with the noise still reads";
}

TEST_F(ScoreAndTimeTest, ManyStoredTimeRecordsLoadKeepingOnlyCheckpointLines) {
    // 200,000 records, each line twice (the later time wins), most of them on lines that have no checkpoint.
    Json records = Json::array();
    for (int pass = 0; pass < 2; pass++)
        for (int32_t line = 1; line <= 100'000; line++) records.push_back({{"line", line}, {"time", line + pass}});
    const std::string text = Json{{"records", records}}.dump();
    // Saved in the hook, since the time model reads the records as the scene loads.
    start([&] { Prefs::saveTimeRecords(text); });
    TimeModel* tm = gc->parts.timeModel.get();
    // Checkpoints stand on lines that are multiples of 10: 100,000 / 10 are kept, each once
    // despite the two passes.
    ASSERT_EQ(tm->timeRecords().size(), 10'000u) << "lines 10, 20, ... 100000";
    EXPECT_EQ(tm->timeRecords().front().line, 10) << "in the stored order";
    EXPECT_EQ(tm->timeRecords().back().line, 100'000);
    EXPECT_EQ(tm->getTimeRecord(50), 51.0f);
    EXPECT_EQ(tm->getTimeRecord(55), 0.0f);
    tm->setTimeRecord(7, 1.0f);
    EXPECT_EQ(tm->getTimeRecord(7), 0.0f) << "no checkpoint, no record";
    // Past the last stored line but a multiple of 10, so a new record is added.
    tm->setTimeRecord(100'010, 3.0f);
    EXPECT_EQ(tm->timeRecords().size(), 10'001u);
    EXPECT_EQ(tm->getTimeRecord(100'010), 3.0f);
}

TEST_F(ScoreAndTimeTest, UnreadableTimeRecordsAreKeptUntilANewRecordIsSet) {
    // Cut off in the middle, so it does not parse. It reads as no records, yet the player's text
    // must not be lost because of that.
    const std::string garbage = "{\"records\": [ {\"line\": 10, ";
    start([&] { Prefs::saveTimeRecords(garbage); });
    TimeModel* tm = gc->parts.timeModel.get();
    EXPECT_EQ(tm->getTimeRecord(10), 0.0f);
    tm->saveTimerRecords();
    EXPECT_EQ(Prefs::loadTimeRecords(), garbage) << "nothing new: the stored text stays";
    // A new record is what permits the save to replace the unreadable text.
    tm->setTimeRecord(10, 5.0f);
    tm->saveTimerRecords();
    EXPECT_NE(Prefs::loadTimeRecords(), garbage);
}

TEST_F(ScoreAndTimeTest, CheckpointSplitAgainstTheBest) {
    start();
    GameModel::gameMode = GameModel::GameMode::TimeAttack;
    struct Case {
        float record, reachedAt;
        const char* text;
        bool newBest;
    } cases[] = {
        {7.0f, 6.5f, "-00.50", true},
        {7.0f, 7.25f, "+00.25", false},
        {7.0f, 7.0f, "+00.00", false},  // a tie
        {0.0f, 12.0f, "12.00", true},
    };
    for (auto& c : cases) {
        GameObject* o = game->scene().instantiate("TimeCheckpointLine", Vec3{0, 40, 0});
        ASSERT_NE(o, nullptr);
        auto* cp = o->getComponent<TimeCheckpoint>();
        // Drops the time left by the case before, so that the last case really starts without a
        // record.
        gc->parts.timeModel->clearTimeRecords();
        if (c.record > 0) gc->parts.timeModel->setTimeRecord(10, c.record);
        cp->setLine(10, c.record);
        // One line short: the first update must not take the split yet.
        gc->state().currentLine = 9;
        gc->state().gameOverState = false;
        // Called by hand with no frame stepped in between, so the state set above is just what the
        // checkpoint sees.
        cp->update();
        EXPECT_FALSE(cp->reached);
        gc->state().currentLine = 10;
        gc->state().runTimer = c.reachedAt;
        cp->update();
        EXPECT_TRUE(cp->reached);
        EXPECT_EQ(cp->textMesh->text, c.text);
        EXPECT_FLOAT_EQ(gc->parts.timeModel->getTimeRecord(10), c.newBest ? c.reachedAt : c.record);
    }
}

TEST_F(ScoreAndTimeTest, AFallIntoACheckpointLineTakesNoSplit) {
    start();
    GameModel::gameMode = GameModel::GameMode::TimeAttack;
    GameObject* o = game->scene().instantiate("TimeCheckpointLine", Vec3{0, 40, 0});
    auto* cp = o->getComponent<TimeCheckpoint>();
    cp->setLine(10, 0);
    gc->state().currentLine = 10;  // arrived by falling into a gap there: the run is already over
    // Line and mode would both allow a split; the ended run is what must prevent it.
    gc->state().gameOverState = true;
    gc->state().runTimer = 9.0f;
    cp->update();
    EXPECT_FALSE(cp->reached);
    EXPECT_EQ(gc->parts.timeModel->getTimeRecord(10), 0.0f);
}

TEST_F(ScoreAndTimeTest, GameStatsSurviveReloadsWithCleanRunFields) {
    start();
    ASSERT_NE(findService<GameStats>(), nullptr);
    GameStats* first = findService<GameStats>();
    // Marks the fields of a run, to tell a reset from values that were never touched.
    first->runDeathCause = "lava";
    first->runPickupDiamond = 7;
    game->scene().requestLoad("game");
    // The frames in which the requested load takes place.
    game->step(2);
    // The same object outlives the scene it was found in; its run fields go back to their starting
    // values.
    EXPECT_EQ(findService<GameStats>(), first);
    EXPECT_EQ(first->runDeathCause, "unknown");
    EXPECT_EQ(first->runPickupDiamond, 0);
}

}  // namespace
}  // namespace zv
