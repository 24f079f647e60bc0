// What the run reports reaches the missions by type, in the game scene headless with the program's
// mission manager beside it, as the game runs it.

#include "progress/Prefs.h"
#include "scoring/ScoreModel.h"
#include "progression/MissionManager.h"
#include "support/GameSceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace zv {
namespace {

// Puts a real mission manager beside the headless game scene and checks that run events and a
// played run reach missions of the right type. SetUp loads one mission for each type, whose id is
// "t" and the type's number, and progress() finds a mission again by that id. The tests then
// either emit events straight on the controller's RunEvents or play a run, and read the progress
// from the manager and the store.
class MissionReportsTest : public test::GameSceneFixture {
protected:
    void SetUp() override {
        // Made before the base fixture sets up the scene and released after its TearDown, so the
        // manager outlives the scene that reports to it.
        missions = std::make_unique<MissionManager>("none.json");
        GameSceneFixture::SetUp();
        // One mission of every type, all active at once.
        Json list = Json::array();
        // Types 0 to 29 make 30 missions. The target of 1000 is far above what these tests report,
        // so no cap hides part of a report.
        for (int32_t t = 0; t <= 29; t++) {
            const std::string type = missionTypeName(static_cast<MissionType>(t));
            list.push_back({{"id", "t" + std::to_string(t)}, {"type", type}, {"target", 1000}, {"reward", 1}});
        }
        // Thirty slots instead of the default three; a mission waiting for a slot would get no
        // reports.
        missions->loadCatalogue({{"activeMissionCount", 30}, {"missions", list}}, "test.json");
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        missions.reset();
    }
    int32_t progress(MissionType type) {
        return missions->findMission("t" + std::to_string(static_cast<int32_t>(type)))->currentProgress;
    }
    std::unique_ptr<MissionManager> missions;
};

TEST_F(MissionReportsTest, TheRunsEventsAdvanceTheMissionsOfTheirType) {
    struct Case {
        const char* name;
        std::function<void(RunEvents&)> happen;
        MissionType type;
        int32_t progress;
    };
    // The four near misses share one event, and its string alone decides which mission type
    // advances.
    const Case cases[] = {
        {"near miss of a floater", [](RunEvents& e) { e.nearMiss.emit("floater"); },
         MissionType::NARROWLY_AVOID_FLOATER_X_TIMES_IN_TOTAL, 1},
        {"near miss of a cannon ball", [](RunEvents& e) { e.nearMiss.emit("cannonball"); },
         MissionType::NARROWLY_AVOID_CANON_X_TIMES_IN_TOTAL, 1},
        {"near miss of the dragon", [](RunEvents& e) { e.nearMiss.emit("dragon"); },
         MissionType::NARROWLY_AVOID_DRAGON_X_TIMES_IN_TOTAL, 1},
        {"near miss of a crusher", [](RunEvents& e) { e.nearMiss.emit("crusher"); },
         MissionType::NARROWLY_AVOID_CRUSHER_X_TIMES_IN_TOTAL, 1},
        {"a helmet hit", [](RunEvents& e) { e.helmetHit.emit(); }, MissionType::HELMET_DESTROYED_X_TIMES, 1},
        {"a zoomed jump", [](RunEvents& e) { e.zoomedJump.emit(); }, MissionType::MAKE_X_JUMPS_WHILE_POISONED, 1},
        {"a bomb", [](RunEvents& e) { e.bombUsed.emit(); }, MissionType::USE_X_BOMBS, 1},
        {"a boost", [](RunEvents& e) { e.boostUsed.emit(); }, MissionType::USE_BOOST_X_TIMES, 1},
        {"diamonds by value", [](RunEvents& e) { e.diamondsCollected.emit(3); }, MissionType::COLLECT_X_DIAMONDS, 3},
    };
    for (const Case& c : cases) {
        // The missions live through the whole table, so each case measures its own growth; the
        // store is compared with the total.
        const int32_t before = progress(c.type);
        c.happen(gc->events());
        EXPECT_EQ(progress(c.type) - before, c.progress) << c.name;
        EXPECT_EQ(Prefs::loadMissionProgress("t" + std::to_string(static_cast<int32_t>(c.type))), progress(c.type))
            << c.name << ": stored at once";
    }
}

TEST_F(MissionReportsTest, ARunCountsItsPlayAndReportsItsEnd) {
    startRun();
    // The play is counted at the start of the run, and for its own mode alone.
    EXPECT_EQ(progress(MissionType::PLAY_ADVENTURE_X_TIMES), 1);
    EXPECT_EQ(progress(MissionType::PLAY_HERO_X_TIMES), 0);
    climb(4);
    fallIntoAGap();
    // Leaves the game time to end the run and report it before the score is compared.
    game->step(60);
    // A run-end report without a requirement adds its value: the run's score.
    ASSERT_NE(gc->parts.scoreModel.get(), nullptr);
    EXPECT_EQ(progress(MissionType::BEAT_X_DISTANCE_IN_ADVENTURE), gc->parts.scoreModel.get()->getScore());
    // Without this, a run that scored nothing and reported nothing would pass the comparison
    // above.
    EXPECT_GT(progress(MissionType::BEAT_X_DISTANCE_IN_ADVENTURE), 0);
}

}  // namespace
}  // namespace zv
