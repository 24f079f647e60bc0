// Where the generator puts hazards, read back from the track dump over thousands of lines: none on the
// first two lines, no bats on narrow lines, never two narrow lines in a row with hazards, each kind first
// in its own level; and the values each placed hazard is given.

#include "support/GameSceneFixture.h"
#include "support/TrackDumpReader.h"

#include "hazards/Bat.h"
#include "hazards/Cannon.h"
#include "hazards/CrusherBlock.h"
#include "hazards/Dragon.h"
#include "hazards/Volcano.h"
#include "platform/scene/GameObject.h"
#include "platform/core/Random.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "dev/TrackDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zv {
namespace {

// Generates long runs in both game modes with fixed seeds and checks them in two ways. While a run
// grows, checkPlacedValues() inspects the live hazard components in batches and then destroys
// them, which keeps the scene small. After the last run the track dump is closed, read back and
// checked line by line for the rules of placement. Dragons are counted from the live objects, as
// the dump's expected kinds do not name them. TearDown() closes the dump as well, so an assertion
// that ends the test early does not leave it open for the next one.
class HazardPlacementTest : public test::GameSceneFixture {
protected:
    void TearDown() override {
        TrackDump::instance().close();
        GameSceneFixture::TearDown();
    }
    // Checks what each hazard under the controller was given, then clears them away.
    void checkPlacedValues() {
        std::vector<CrusherBlock*> crushers;
        gc->gameObject().getComponentsInChildren(crushers, true);
        for (CrusherBlock* c : crushers) {
            ASSERT_LT(c->leftHideX, c->leftCenterX) << "borders were set: the halves close inwards";
            ASSERT_GT(c->rightHideX, c->rightCenterX);
        }
        std::vector<Bat*> bats;
        gc->gameObject().getComponentsInChildren(bats, true);
        for (Bat* b : bats) ASSERT_GE(b->rangeX, 2.0f) << "half the passage plus 2";
        std::vector<Cannon*> cannons;
        gc->gameObject().getComponentsInChildren(cannons, true);
        // A cannon's sleep may come from the level at index 4 or from the last one, so the
        // accepted span runs from the smaller minimum to the larger maximum of the two. Volcanoes
        // are held to the last level alone.
        const LevelConfig& last = gc->track().table.levels.back();
        for (Cannon* c : cannons) {
            ASSERT_GE(c->sleepTime, std::min(last.cannonSleepMin, gc->track().table.levels[4].cannonSleepMin));
            ASSERT_LE(c->sleepTime, std::max(last.cannonSleepMax, gc->track().table.levels[4].cannonSleepMax));
            ASSERT_GE(c->timer, 0.0f);
            ASSERT_LE(c->timer, c->sleepTime);
            ASSERT_EQ(static_cast<float>(c->direction), c->transform().localScale().x) << "mirrored by its facing";
        }
        std::vector<Volcano*> volcanoes;
        gc->gameObject().getComponentsInChildren(volcanoes, true);
        for (Volcano* v : volcanoes) {
            ASSERT_GE(v->sleepTime, last.volcanoSleepMin);
            ASSERT_LE(v->sleepTime, last.volcanoSleepMax);
            // A volcano begins to erupt one second before its sleep ends, so a timer of at most
            // sleepTime - 1 means none is placed already past that point: with a sleep of 4 the
            // timer may start at 3 at the latest. The small margin allows for float rounding.
            ASSERT_LE(v->timer, v->sleepTime - 1.0f + 1e-4f);
        }
        std::vector<Dragon*> dragons;
        gc->gameObject().getComponentsInChildren(dragons, true);
        dragonsSeen += dragons.size();
        for (GameObject* ch : gc->gameObject().children()) game->scene().destroy(ch);
        // Flushing completes the removals before more lines are added, so no hazard is checked,
        // and no dragon counted, a second time.
        game->scene().flush();
    }
    size_t dragonsSeen = 0;
};

TEST_F(HazardPlacementTest, DumpKeepsTheRulesOfPlacementOverManyLines) {
    std::string path = game->dataDir().file("track.jsonl");
    ASSERT_TRUE(TrackDump::instance().open(path));
    for (uint64_t seed : {1u, 2u, 3u}) {
        // Normal has to come first: runs are told apart later by their number alone, and this
        // order makes the odd ones Normal and the even ones Hard.
        for (auto mode : {GameModel::GameMode::Normal, GameModel::GameMode::Hard}) {
            Random::seed(seed);
            GameModel::gameMode = mode;
            gc->track().clearLinesCounter = 0;
            TrackDump::instance().beginRun();
            gc->generateStartLines();
            // The start lines are 0 to 6, so adding 7 to 1499 gives each run 1500 lines.
            for (int n = 7; n < 1500; n++) {
                gc->addNewLine(n);
                if (n % 250 == 0) checkPlacedValues();
            }
            checkPlacedValues();
        }
    }
    TrackDump::instance().close();

    test::TrackDumpReader dump = test::TrackDumpReader::read(path);
    ASSERT_TRUE(dump.unreadable.empty()) << "line " << dump.unreadable.front().fileLine;
    const std::vector<test::DumpedLine>& lines = dump.lines;
    // Three seeds in two modes make 6 runs, 9000 lines in all. A missing or doubled line would
    // upset the comparison of neighbours below.
    ASSERT_EQ(lines.size(), 6u * 1500u);
    // Normal runs are the odd ones: the first level in which each kind shows up.
    std::map<std::string, int> firstLevel;
    std::set<std::string> inHard;
    for (size_t k = 0; k < lines.size(); k++) {
        const test::DumpedLine& l = lines[k];
        bool narrow = l.brickCount() == 1;
        bool hazard = l.hazard != "none";
        if (l.line == 0) {
            ASSERT_FALSE(hazard) << "run " << l.run << " line 0";
        }
        if (l.line == 1) {
            ASSERT_TRUE(l.hazard == "none" || l.hazard == "floater") << "run " << l.run << " line 1: " << l.hazard;
        }
        if (narrow) {
            ASSERT_NE(l.hazard, "bats") << "run " << l.run << " line " << l.line;
        }
        if (k > 0 && lines[k - 1].run == l.run && narrow && hazard) {
            const test::DumpedLine& prev = lines[k - 1];
            ASSERT_FALSE(prev.brickCount() == 1 && prev.hazard != "none") << "run " << l.run << " line " << l.line;
        }
        if (!hazard) continue;
        if (l.run % 2 == 1) {
            auto it = firstLevel.find(l.hazard);
            // Keeps the lowest level seen over all Normal runs, since a kind may turn up later in
            // one seed than in another.
            if (it == firstLevel.end() || l.level < it->second) firstLevel[l.hazard] = l.level;
        } else {
            inHard.insert(l.hazard);
        }
    }
    // Levels count from 0, so the floater's 1 is the second level. Comparing whole maps also fails
    // on a kind that is missing or not listed here.
    std::map<std::string, int> expected{{"floater", 1}, {"bats", 2}, {"crusher", 3}, {"cannon", 4}, {"volcano", 5}};
    EXPECT_EQ(firstLevel, expected) << "one new kind a level, none in the first";
    EXPECT_EQ(inHard.size(), expected.size()) << "Hard plays them all";
    EXPECT_GT(dragonsSeen, 0u) << "the dragon flies among the last level's creatures";
}

}  // namespace
}  // namespace zv
