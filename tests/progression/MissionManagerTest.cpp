// The missions on the real store: the active slots and their replacement on claim, progress by type
// with the requirements and the in-a-row rule, the stored progress read back without harm, the
// collected list in catalogue order, and the completion told to analytics.

#include "analytics/AnalyticsManager.h"
#include "platform/core/DateTime.h"
#include "platform/scene/FieldReader.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace zv {
namespace {

// The requirement key is written only when one is given, so a plain mission has no such key at all
// rather than a null one. The reward of 1 lies in the accepted range of 1 to 3; a test that needs
// a bad value changes the entry afterwards.
Json mission(const std::string& id, const std::string& type, int32_t target, Json requirement = nullptr) {
    Json m = {{"id", id}, {"description", "D_" + id}, {"type", type}, {"target", target}, {"reward", 1}, {"icon", "i"}};
    if (!requirement.is_null()) m["requirement"] = requirement;
    return m;
}

// Wraps the entries in the object shape that loadCatalogue reads. Starting from an explicit array
// keeps the list an array even when there are no entries.
Json catalogue(const std::vector<Json>& missions) {
    Json list = Json::array();
    for (const Json& m : missions) list.push_back(m);
    return Json{{"missions", list}};
}

// With three slots, m1 to m3 start active while m4 and m5 wait. The types overlap on purpose: one
// diamond report moves both m1 and m2, and m3 shares its type with the waiting m4, which shows
// whether a report leaks to a mission outside the slots.
Json fiveMissions() {
    return catalogue({mission("m1", "COLLECT_X_DIAMONDS", 10), mission("m2", "COLLECT_X_DIAMONDS", 10),
                      mission("m3", "USE_X_BOMBS", 3), mission("m4", "USE_X_BOMBS", 1),
                      mission("m5", "PLAY_HERO_X_TIMES", 1)});
}

// A slot with no mission left is a null pointer that keeps its position, so it is shown as "-"
// instead of being skipped.
std::vector<std::string> slotIds(MissionManager& m) {
    std::vector<std::string> ids;
    for (const MissionModel* s : m.activeMissions()) ids.push_back(s ? s->missionId : "-");
    return ids;
}

class MissionManagerTest : public ::testing::Test {
protected:
    // A fresh store for each test; otherwise progress and claims under the shared ids would carry
    // over from one test to the next.
    void SetUp() override { Settings::store().openInMemory(); }
    // A manager over content, as a new launch reads it from the store.
    static std::unique_ptr<MissionManager> launch(const Json& content) {
        auto m = std::make_unique<MissionManager>("none.json");
        // The second argument is the name that heads the messages about bad entries, as in
        // "test.json: missions[2]: ...".
        m->loadCatalogue(content, "test.json");
        return m;
    }
};

TEST_F(MissionManagerTest, ClaimsReplaceTheSlotWithTheNextMissionUntilTheCatalogueRunsOut) {
    auto m = launch(fiveMissions());
    EXPECT_EQ(slotIds(*m), (std::vector<std::string>{"m1", "m2", "m3"}));
    m->updateCurrentMissions("COLLECT_X_DIAMONDS", 10);
    m->updateCurrentMissions(MissionType::USE_X_BOMBS, 1);
    EXPECT_EQ(m->missionToClaimCount(), 2) << "both diamond missions are done, the bombs one is not";

    // m4 is not active yet: a report of its type reaches only m3.
    EXPECT_EQ(m->findMission("m4")->currentProgress, 0);
    // The claim returns the mission that takes over the slot. m4 must land in the middle slot that
    // m2 leaves, with m1 and m3 unmoved.
    MissionModel* next = m->claimMission(*m->findMission("m2"));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->missionId, "m4");
    EXPECT_EQ(slotIds(*m), (std::vector<std::string>{"m1", "m4", "m3"}));
    m->updateCurrentMissions(MissionType::USE_X_BOMBS, 1);
    EXPECT_EQ(m->claimMission(*m->findMission("m4"))->missionId, "m5");
    m->updateCurrentMissions(MissionType::PLAY_HERO_X_TIMES, 1);
    // Null here means that the claim worked but no mission is left to fill the slot. The refused
    // claim of m3 below returns null as well, so the return value alone cannot tell the two apart;
    // the collected list does, holding m5 but not m3.
    EXPECT_EQ(m->claimMission(*m->findMission("m5")), nullptr);
    EXPECT_EQ(slotIds(*m), (std::vector<std::string>{"m1", "-", "m3"}));
    EXPECT_EQ(m->claimMission(*m->findMission("m3")), nullptr) << "an unfinished mission cannot be claimed";
    EXPECT_EQ(m->claimMission(*m->findMission("m1")), nullptr);
    EXPECT_EQ(Prefs::loadCollectedMissions(), "m1,m2,m4,m5") << "catalogue order, whatever the claim order";

    // The next launch reads it all back: the slots hold what is left, progress where it stood.
    auto again = launch(fiveMissions());
    // A launch fills the slots afresh from what is uncollected, so the empty places of the earlier
    // session are not kept: one entry, not three.
    EXPECT_EQ(slotIds(*again), (std::vector<std::string>{"m3"}));
    // The two bomb reports above gave m3 one each: 2 of 3.
    EXPECT_EQ(again->findMission("m3")->currentProgress, 2);
    EXPECT_EQ(again->findMission("m4")->state, MissionModel::State::Collected);
}

TEST_F(MissionManagerTest, ProgressByTypeWithRequirementsAndRows) {
    struct Case {
        const char* name;
        Json mission;
        int32_t stored;
        std::vector<int32_t> reports;
        int32_t progress;
        bool completed;
    };
    // A report of exactly 50 is a hit, since the bound is inclusive, and inRow makes a lower one
    // reset the count.
    const Json atLeast50InRow = {{"min", 50}, {"inRow", true}};
    // Without a requirement the reported value is added: 95 + 7 is 102, held at 100. With one, a
    // report inside the bounds counts as a single hit whatever its size, so 60 and 70 give 2. A
    // stored -40 is raised to 0 before the report of 1 is added, which gives 1.
    const Case cases[] = {
        {"capped at the target", mission("a", "COLLECT_X_DIAMONDS", 100), 95, {7}, 100, true},
        {"a zero report adds nothing", mission("a", "COLLECT_X_DIAMONDS", 100), 0, {0, 0}, 0, false},
        {"two in a row", mission("a", "COLLECT_X_DIAMONDS_IN_SINGLE_GAME", 3, atLeast50InRow), 0, {60, 70}, 2, false},
        {"a miss starts the row over", mission("a", "COLLECT_X_DIAMONDS_IN_SINGLE_GAME", 3, atLeast50InRow), 0,
         {60, 70, 10}, 0, false},
        {"three in a row", mission("a", "COLLECT_X_DIAMONDS_IN_SINGLE_GAME", 3, atLeast50InRow), 0, {60, 70, 50}, 3, true},
        {"no upper bound", mission("a", "BEAT_X_DISTANCE_IN_HARD", 2, {{"min", 100}}), 0, {100, 5000}, 2, true},
        {"above max is no hit, and no reset", mission("a", "BEAT_X_DISTANCE_IN_HARD", 3, {{"min", 100}, {"max", 120}}), 0,
         {110, 121, 120}, 2, false},
        {"completed stays put", mission("a", "USE_X_BOMBS", 2), 0, {1, 1, 1, 5}, 2, true},
        {"stored beyond the target is clamped", mission("a", "USE_X_BOMBS", 2), 900, {1}, 2, true},
        {"stored below zero is clamped", mission("a", "USE_X_BOMBS", 5), -40, {1}, 1, false},
    };
    for (const Case& c : cases) {
        // All cases use the id "a", so each needs its own empty store, and the stored value must
        // be in place before the launch that reads it.
        Settings::store().openInMemory();
        Prefs::saveMissionProgress("a", c.stored);
        auto m = launch(catalogue({c.mission}));
        const MissionType type = m->findMission("a")->type;
        for (int32_t v : c.reports) m->updateCurrentMissions(type, v);
        const MissionModel& a = *m->findMission("a");
        EXPECT_EQ(a.currentProgress, c.progress) << c.name;
        EXPECT_EQ(a.state == MissionModel::State::Completed, c.completed) << c.name;
        // The limit must reach the store too: 900 stored against a target of 2 has to read back as
        // 2.
        EXPECT_EQ(Prefs::loadMissionProgress("a"), c.progress) << c.name << ": never stored beyond the target";
    }
}

TEST_F(MissionManagerTest, StoredStateForMissionsTheCatalogueNoLongerHasIsIgnored) {
    Prefs::saveMissionProgress("gone", 7);
    // An unknown id, an empty item, a known id and another unknown one: only m1 may count as
    // collected, which moves the slots on to m2, m3 and m4.
    Prefs::saveCollectedMissions("gone,,m1,m9");
    Prefs::saveMissionProgress("m2", 10);
    auto m = launch(fiveMissions());
    EXPECT_EQ(slotIds(*m), (std::vector<std::string>{"m2", "m3", "m4"}));
    EXPECT_EQ(m->missionToClaimCount(), 1) << "stored progress at the target completes at launch";
    m->claimMission(*m->findMission("m2"));
    // The claim writes the list anew from the catalogue's missions, so "gone", the empty item and
    // m9 drop out of it.
    EXPECT_EQ(Prefs::loadCollectedMissions(), "m1,m2");
    EXPECT_EQ(Prefs::loadMissionProgress("gone"), 7) << "left as it was";
}

TEST_F(MissionManagerTest, DuplicateIdsAndMalformedEntriesAreLeftOut) {
    Json content = catalogue({mission("m1", "USE_X_BOMBS", 1), mission("m1", "PLAY_HERO_X_TIMES", 1),
                              mission("m2", "NO_SUCH_TYPE", 1), Json{{"id", "m3"}}, mission("m4", "USE_X_BOMBS", 0),
                              mission("m5", "USE_X_BOMBS", 4)});
    content["missions"][5]["reward"] = 4;
    // The capture has to exist before the launch, because the messages are logged while the
    // catalogue loads.
    test::LogCapture log;
    auto m = launch(content);
    std::vector<std::string> lines;
    for (const auto& l : log.lines()) lines.push_back(l.text);
    // Entry 1 is the duplicate, yet its message is expected last, after those of entries 2 to 5.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "test.json: missions[2]: type: not a mission type",
                         "test.json: missions[3]: type: expected a mission type's name",
                         "test.json: missions[4]: target: expected a whole number of at least 1",
                         "test.json: missions[5]: reward: expected 1, 2 or 3 stars",
                         "duplicate mission id : m1",
                     }));
    ASSERT_EQ(m->missions().size(), 1u);
    EXPECT_EQ(m->missions()[0].type, MissionType::USE_X_BOMBS) << "the first of a duplicate id wins";
}

TEST_F(MissionManagerTest, CompletionIsToldToAnalyticsOnce) {
    test::TempDir dir;
    DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 9, 0, 0));
    {
        // The inner block destroys the manager and then analytics before the journal is read back.
        AnalyticsManager analytics(dir.path());
        auto m = launch(fiveMissions());
        m->updateCurrentMissions(MissionType::COLLECT_X_DIAMONDS, 4);
        // 4 + 30 passes the target of 10, so m1 and m2 complete together here; the third report
        // finds both completed and must add no event.
        m->updateCurrentMissions(MissionType::COLLECT_X_DIAMONDS, 30);
        m->updateCurrentMissions(MissionType::COLLECT_X_DIAMONDS, 30);
    }
    // The override is global and would otherwise stay in force for later tests.
    DateTime::setNowOverride(std::nullopt);
    std::ifstream in(dir.file("analytics.jsonl"));
    std::vector<std::string> completed;
    for (std::string line; std::getline(in, line);) {
        Json e = Json::parse(line);
        if (e["name"] == "mission_completed") completed.push_back(e["params"]["mission_id"]);
    }
    EXPECT_EQ(completed, (std::vector<std::string>{"m1", "m2"}));
}

TEST_F(MissionManagerTest, ShippedCatalogueGrowsAcrossTheRunsReports) {
    // The count is shared by the whole process, so it is compared before and after the load
    // instead of with zero.
    const int errors = Content::errorCount();
    MissionManager m;  // the shipped content/missions.json
    const auto& all = m.missions();
    EXPECT_EQ(Content::errorCount(), errors);
    EXPECT_GE(all.size(), 60u);
    std::set<MissionType> types;
    for (const MissionModel& x : all) {
        types.insert(x.type);
        EXPECT_GE(x.reward, 1);
        EXPECT_LE(x.reward, 3);
        // The stored keys of the game never start so; the id is the mission's key in the store.
        EXPECT_EQ(x.missionId.rfind("mission_", 0), 0u) << x.missionId;
    }
    // The set counts distinct types, so a type that no shipped mission uses lowers it, and a newly
    // used one means raising this number.
    EXPECT_EQ(types.size(), 25u) << "every type the run reports";
    EXPECT_EQ(all.front().type, MissionType::PLAY_ADVENTURE_X_TIMES) << "the first run completes the first";
    EXPECT_EQ(all.front().maxValue, 1);
}

}  // namespace
}  // namespace zv
