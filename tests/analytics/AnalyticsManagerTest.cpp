// What each of the game's reports sends to analytics, by name and parameters, as the journal holds it; and
// the rule of a development build: an event with parameters stays home, one without goes out.

#include "support/HeadlessGame.h"

#include "analytics/AnalyticsManager.h"
#include "platform/core/DateTime.h"
#include "platform/services/App.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

// Reads the journal back, one JSON value per line. Parsing is told not to throw, so a broken line
// becomes a discarded value that still counts towards the size. If the file does not exist the
// loop never runs and the result is empty, which is what a held-back event should look like.
std::vector<Json> eventsIn(const test::TempDir& dir) {
    std::vector<Json> out;
    std::ifstream in(dir.file(AnalyticsJournal::FILE_NAME));
    for (std::string l; std::getline(in, l);) out.push_back(Json::parse(l, nullptr, false));
    return out;
}

// One report call and the event expected from it. The test runs each case twice, once per kind of
// build, so a report must not depend on an earlier call.
struct Case {
    std::function<void(AnalyticsManager&)> report;
    const char* name;
    Json params;  // null: an event by name only (written with "params": {})
};

// The table of reports, built on the first call and kept, so the returned reference stays valid.
// The open_gift rows cover the translation of gift kinds: Facebook is sent as fb and Video as ads,
// while GalaxyBonus and None both end as unknown.
const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {[](AnalyticsManager& a) { a.handleStartGameEvent({{"game_mode", "hard"}}); }, "start_game",
         {{"game_mode", "hard"}}},
        {[](AnalyticsManager& a) { a.handleEndGameEvent({"time_attack", {{"score", 31}}}); }, "end_game.time_attack",
         {{"score", 31}}},
        {[](AnalyticsManager& a) { a.handleMissionCompletedEvent({{"mission_id", "m7"}}); }, "mission_completed",
         {{"mission_id", "m7"}}},
        {[](AnalyticsManager& a) { a.handleUnlockCharacter(); }, "unlock_character", nullptr},
        {[](AnalyticsManager& a) { a.handleUnlockTrail(); }, "unlock_trail", nullptr},
        {[](AnalyticsManager& a) { a.handleUnlockShield(); }, "unlock_shield", nullptr},
        {[](AnalyticsManager& a) { a.handleUpgradeSkill("Magnet", 3); }, "upgrade_skill",
         {{"skill", "Magnet"}, {"level", 3}}},
        {[](AnalyticsManager& a) { a.handlePowerUpSkills("video"); }, "power_up_skills", {{"currency", "video"}}},
        {[](AnalyticsManager& a) { a.handleOpenRateUsEvent(); }, "open_rate_us", nullptr},
        {[](AnalyticsManager& a) { a.handleOpenLeaderboardsEvent(); }, "open_leaderboards", nullptr},
        {[](AnalyticsManager& a) { a.handleOpenAchievementsEvent(); }, "open_achievements", nullptr},
        {[](AnalyticsManager& a) { a.handleOpenGift("Free"); }, "open_gift", {{"type", "free"}}},
        {[](AnalyticsManager& a) { a.handleOpenGift("Facebook"); }, "open_gift", {{"type", "fb"}}},
        {[](AnalyticsManager& a) { a.handleOpenGift("Twitter"); }, "open_gift", {{"type", "twitter"}}},
        {[](AnalyticsManager& a) { a.handleOpenGift("Video"); }, "open_gift", {{"type", "ads"}}},
        {[](AnalyticsManager& a) { a.handleOpenGift("GalaxyBonus"); }, "open_gift", {{"type", "unknown"}}},
        {[](AnalyticsManager& a) { a.handleOpenGift("None"); }, "open_gift", {{"type", "unknown"}}},
        {[](AnalyticsManager& a) { a.handleUnlockHard("achievement"); }, "game_mode_unlock.hard",
         {{"method", "achievement"}}},
        {[](AnalyticsManager& a) { a.handleUnlockTimeAttack("diamonds"); }, "game_mode_unlock.time_attack",
         {{"method", "diamonds"}}},
        {[](AnalyticsManager& a) { a.handleDiamondSink(75, DiamondsModel::Sink::BuyContinueGame); }, "diamond_sink",
         {{"amount", 75}, {"sink", "BuyContinueGame"}}},
        {[](AnalyticsManager& a) { a.handleDoubleReward("gift"); }, "double_reward", {{"type", "gift"}}},
        {[](AnalyticsManager& a) { a.handleShareScore(); }, "share_score", nullptr},
        {[](AnalyticsManager& a) { a.handleConnectFacebook(); }, "connect_facebook", nullptr},
        {[](AnalyticsManager& a) { a.handleAdPlacementEvent("results"); }, "ad_placement",
         {{"placement_id", "results"}}},
        {[](AnalyticsManager& a) { a.sendCustomEvent("anything"); }, "anything", nullptr},
        {[](AnalyticsManager& a) { a.sendCustomEvent("anything", Json::object()); }, "anything", Json::object()},
    };
    return all;
}

// Events are stamped with the time: the clock stands still for the test.
class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 9, 0, 0)); }
    // The override is not tied to the fixture object; left set, it would freeze the clock for
    // later tests in the same program.
    void TearDown() override { DateTime::setNowOverride(std::nullopt); }
};

TEST_F(AnalyticsManagerTest, EveryReportByNameAndParametersAndADevelopmentBuildKeepsThoseWithParameters) {
    for (bool devBuild : {false, true}) {
        for (size_t k = 0; k < cases().size(); k++) {
            const Case& c = cases()[k];
            // Names repeat in the table (open_gift, anything), so the index and the kind of build
            // are needed to tell which case failed.
            SCOPED_TRACE(std::string(c.name) + " #" + std::to_string(k) + (devBuild ? " (development build)" : ""));
            // A new directory and manager for each case keep earlier reports out of the journal,
            // so exactly one event can be demanded. The manager is declared second and therefore
            // destroyed first, before the directory it writes in.
            test::TempDir dir;
            AnalyticsManager analytics(dir.path());
            analytics.setDevBuild(devBuild);
            c.report(analytics);
            // The manager is still alive here, so the event must have reached the file by the time
            // the report returns, not at destruction.
            std::vector<Json> events = eventsIn(dir);
            // Only null means no parameters. The last two cases show the difference: both are
            // journalled with {} in an ordinary build, but the one that passes an empty object
            // counts as having parameters and is held back in a development build.
            if (devBuild && !c.params.is_null()) {
                EXPECT_TRUE(events.empty());
                continue;
            }
            // An ASSERT, because events[0] below would be out of range on an empty list. It leaves
            // the whole test, so the cases after a failing one are not run.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0]["name"], c.name);
            EXPECT_EQ(events[0]["params"], c.params.is_null() ? Json::object() : c.params);
        }
    }
}

// Follows the service lookup through two overlapping lifetimes: creating and destroying the second
// manager must leave the first registered, and the lookup turns null only when the first goes.
TEST_F(AnalyticsManagerTest, TheFirstManagerServesTheProgramAndALaterOneDoesNotReplaceIt) {
    test::TempDir dir;
    // Held by pointer so that it can be destroyed in mid-test, after the second has come and gone.
    auto first = std::make_unique<AnalyticsManager>(dir.path());
    {
        // The inner block ends the second manager's life while the first still lives; its
        // destructor must not clear a registration that is not its own.
        AnalyticsManager second(dir.path());
        EXPECT_EQ(App::services().find<AnalyticsManager>(), first.get());
    }
    EXPECT_EQ(App::services().find<AnalyticsManager>(), first.get()) << "the later one's end leaves the first";
    // The first manager has to withdraw its own registration, or the lookup would return a
    // dangling pointer.
    first.reset();
    EXPECT_EQ(App::services().find<AnalyticsManager>(), nullptr);
}

}  // namespace
}  // namespace zv
