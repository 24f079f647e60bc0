// The game services' gateway on the real store (a file, reopened for a new start of the program): what
// it sends to the platform for each report, what the local profile keeps, and the counters per category.

#include "social/SocialManager.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "progress/GameProgressManager.h"
#include "progress/Prefs.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

using T = AchievementEventType;

// A platform that writes down what it is asked and answers as told (at once, or when the test says).
class RecordingServices : public GameServices {
public:
    // Borrowed from the fixture, so the record outlives this object, which is replaced at each
    // start.
    std::vector<std::string>* calls = nullptr;
    bool signedIn = true;
    // Read when the callback runs, not when the request is made: a test may hold requests back and
    // decide their outcome afterwards.
    bool answer = true;
    bool later = false;
    std::vector<std::function<void()>> waiting;

    bool isSignedIn() const override { return signedIn; }
    void signIn(Done done) override {
        signedIn = true;
        done(true);
    }
    void signOut() override { signedIn = false; }
    void reportProgress(const std::string& id, double percent, Done done) override {
        // The percentage is cut to a whole number, so 100.0 is recorded as 100%.
        calls->push_back(id + " " + std::to_string(static_cast<int>(percent)) + "%");
        reply(std::move(done));
    }
    void incrementAchievement(const std::string& id, int32_t steps, Done done) override {
        calls->push_back(id + " +" + std::to_string(steps));
        reply(std::move(done));
    }
    void answerAll() {
        // The list is taken out first, so a callback that makes a new request adds to a fresh list
        // and does not disturb the loop.
        auto w = std::move(waiting);
        waiting.clear();
        for (auto& f : w) f();
    }

private:
    void reply(Done done) {
        // The callback captures this, so held answers must be given before the next start destroys
        // the platform.
        if (later) waiting.push_back([this, done] { done(answer); });
        else done(answer);
    }
};

class SocialManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Settings::store().open(dir.file("prefs.sqlite3"))); }
    void TearDown() override {
        scene.reset();
        Settings::store().openInMemory();
    }
    // A new start of the program: the store read again from its file, a new manager with these models.
    SocialManager* start(const std::vector<AchievementModel>& models, bool recording = false) {
        scene.reset();
        Settings::store().close();
        EXPECT_TRUE(Settings::store().open(dir.file("prefs.sqlite3")));
        scene = std::make_unique<Scene>();
        auto* social = scene->createObject("SocialManager")->addComponent<SocialManager>();
        social->achievementsFactory().clear();
        for (const AchievementModel& m : models) social->achievementsFactory().addAchievement(m);
        if (recording) {
            auto services = std::make_unique<RecordingServices>();
            services->calls = &calls;
            platform = services.get();
            social->setGameServices(std::move(services));
        }
        return social;
    }
    static AchievementModel model(const char* id, T category, int32_t value, bool incremental) {
        AchievementModel m;
        m.id = m.androidId = m.iosId = id;
        m.nameKey = m.descriptionKey = "X";
        m.category = category;
        m.value = value;
        m.incremental = incremental;
        return m;
    }
    static void diamonds(SocialManager* s, int n) {
        for (int k = 0; k < n; k++) s->updateAchievements(T::COLLECT_X_DIAMONDS, true, 1);
    }

    test::TempDir dir;
    std::unique_ptr<Scene> scene;
    std::vector<std::string> calls;
    RecordingServices* platform = nullptr;
};

TEST_F(SocialManagerTest, AnIncrementalAchievementGetsOnlyTheStepsNotYetConfirmedAcrossStarts) {
    const std::vector<AchievementModel> models{model("sparkle", T::COLLECT_X_DIAMONDS, 10, true)};
    SocialManager* social = start(models, true);
    diamonds(social, 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"sparkle +1", "sparkle +1", "sparkle +1"})) << "not 1, 2, 3";

    // Another start: the counter and what was confirmed come back from the store; nothing is sent again.
    calls.clear();
    social = start(models, true);
    diamonds(social, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"sparkle +1"}));
    diamonds(social, 20);
    EXPECT_EQ(calls.size(), 7u) << "six more steps reach the target; the rest is not sent";
    EXPECT_EQ(calls.back(), "sparkle +1");
    EXPECT_TRUE(social->achievementsFactory().find("sparkle")->status);

    // The local profile counts what it is sent: its count equals the counter, up to the target.
    Settings::store().deleteAll();
    social = start(models);
    diamonds(social, 3);
    EXPECT_EQ(Prefs::loadAchievementSteps("sparkle"), 3);
    social = start(models);
    diamonds(social, 4);
    EXPECT_EQ(Prefs::loadAchievementSteps("sparkle"), 7);
    EXPECT_EQ(Prefs::loadAchievementSteps("sparkle"), social->achievementsHelper()->getCurrentValueByType(T::COLLECT_X_DIAMONDS));
    EXPECT_FALSE(Prefs::loadAchievementUnlocked("sparkle"));
    diamonds(social, 5);
    EXPECT_EQ(Prefs::loadAchievementSteps("sparkle"), 10);
    EXPECT_TRUE(Prefs::loadAchievementUnlocked("sparkle"));
}

TEST_F(SocialManagerTest, WhatIsReportedForACounter) {
    struct Case {
        const char* what;
        AchievementModel model;
        // One more diamond follows after login, so the counter each case is judged at is before +
        // 1.
        int before;  // diamonds counted earlier, while signed out
        std::vector<std::string> sent;
    };
    // The feats end at 350 and 500 of 500, so only the second is sent. The steps missed while
    // signed out go in one call: 25 counted against a target of 10 gives +10, and 20 of 50 gives
    // +20.
    const Case cases[] = {
        {"a feat short of its target", model("feat", T::COLLECT_X_DIAMONDS, 500, false), 349, {}},
        {"a feat at its target", model("feat", T::COLLECT_X_DIAMONDS, 500, false), 499, {"feat 100%"}},
        {"steps past the target", model("steps", T::COLLECT_X_DIAMONDS, 10, true), 24, {"steps +10"}},
        {"steps short of the target", model("steps", T::COLLECT_X_DIAMONDS, 50, true), 19, {"steps +20"}},
    };
    for (const Case& c : cases) {
        // The cases share one store file, so the counters of the case before must go first.
        Settings::store().deleteAll();
        calls.clear();
        SocialManager* social = start({c.model}, true);
        platform->signedIn = false;
        diamonds(social, c.before);
        EXPECT_TRUE(calls.empty()) << c.what << ": signed out, nothing is sent, the counter still counts";
        // Logging in sends nothing by itself; the next report carries everything due, which is why
        // at most one call is expected.
        social->login();
        diamonds(social, 1);
        EXPECT_EQ(calls, c.sent) << c.what;
        // The status follows the counter alone, whatever was counted while signed out.
        EXPECT_EQ(social->achievementsFactory().find(c.model.id)->status, c.before + 1 >= c.model.value) << c.what;
    }
}

TEST_F(SocialManagerTest, AStepIsSentOnceWhileUnansweredAndAgainWhenRefused) {
    SocialManager* social = start({model("steps", T::COLLECT_X_DIAMONDS, 10, true)}, true);
    // Holds the answers back, so the second diamond is counted while the first request is still
    // open. Steps already asked for are left out of the next request: +1 again, not +2.
    platform->later = true;
    diamonds(social, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"steps +1", "steps +1"})) << "the second asks only for its own step";
    platform->answer = false;
    // Refuses both open requests, so nothing is confirmed and their steps are due again.
    platform->answerAll();
    EXPECT_EQ(Prefs::loadAchievementConfirmedSteps("steps"), 0);
    platform->answer = true;
    platform->later = false;
    // The counter is now 3 with 0 confirmed and none pending, hence +3 in one call.
    diamonds(social, 1);
    EXPECT_EQ(calls.back(), "steps +3") << "what was refused is sent again";
    EXPECT_EQ(Prefs::loadAchievementConfirmedSteps("steps"), 3);
}

TEST_F(SocialManagerTest, CountersByCategory) {
    struct Case {
        T type;
        bool updateValue;
        int32_t value;
        int32_t counter;  // after two reports
    };
    // Counted events add; a standing (the mode's best score, a run's diamonds) is reported as it is and
    // adds nothing, though the best-score kinds keep a stored counter.
    const Case cases[] = {
        {T::PLAY_ADVENTURE_X_TIMES, true, 1, 2},          {T::HELMET_DESTROYED_X_TIMES, true, 1, 2},
        {T::USE_BOOST_X_TIMES, true, 1, 2},               {T::OPEN_DAILY_REWARD_X_TIMES, true, 1, 2},
        {T::UNLOCK_TIME_TRIAL, true, 1, 2},               {T::UNLOCK_HARDCORE, true, 1, 2},
        {T::BEAT_X_DISTANCE_IN_ADVENTURE, false, 120, 0}, {T::BEAT_X_DISTANCE_IN_HARD, false, 80, 0},
        {T::COLLECT_X_DIAMONDS_IN_SINGLE_GAME, false, 30, 0}, {T::COLLECT_X_DIAMONDS, true, 1, 2},
    };
    GameProgressManager cloud;
    SocialManager* social = start({});
    for (const Case& c : cases) {
        social->updateAchievements(c.type, c.updateValue, c.value);
        social->updateAchievements(c.type, c.updateValue, c.value);
    }
    social = start({});
    for (const Case& c : cases) {
        const auto type = static_cast<int32_t>(c.type);
        const std::string key = Prefs::ACHIEVEMENT_CATEGORY_PREFIX + std::to_string(type);
        EXPECT_EQ(social->achievementsHelper()->getCurrentValueByType(c.type), c.counter) << key;
        // Only what an event added is written: the best-score kinds' counters are read, never written.
        EXPECT_EQ(Settings::store().getInt(key, -1), c.updateValue ? c.counter : -1) << key;
        EXPECT_EQ(cloud.value(key).has_value(), AchievementEventTypes::isCounted(c.type)) << key << " in the cloud record";
    }
}

TEST_F(SocialManagerTest, TheLocalProfileKeepsItsRecordInLocalKeys) {
    GameProgressManager cloud;
    // Both share a category and a target of 2, so the same two diamonds finish one by steps and
    // the other as a feat.
    SocialManager* social = start({model("sparkle", T::COLLECT_X_DIAMONDS, 2, true), model("pocket", T::COLLECT_X_DIAMONDS, 2, false)});
    ASSERT_TRUE(social->isSignedIn()) << "the local profile is signed in at start";
    diamonds(social, 2);
    // The keys are spelled out rather than built from Prefs, so a renamed key, which would lose
    // progress already stored, fails here.
    const char* keys[] = {"achievement_sparkle_steps", "achievement_sparkle_unlocked", "achievement_sparkle_confirmed",
                          "achievement_pocket_unlocked", "achievement_pocket_confirmed"};
    for (const char* key : keys) {
        EXPECT_TRUE(Settings::store().hasKey(key)) << key;
        EXPECT_FALSE(cloud.value(key).has_value()) << key << " is local";
    }
    EXPECT_EQ(Settings::store().getInt("achievement_sparkle_steps"), 2);
    EXPECT_EQ(Settings::store().getInt("achievement_pocket_unlocked"), 1);
    EXPECT_FALSE(Settings::store().hasKey("achievement_pocket_steps")) << "a feat is unlocked, not counted";
    for (const char* id : {"sparkle", "pocket"}) {
        // A feat has no stored steps, yet its standing is 2 as well.
        const SocialManager::Standing s = social->standingOf(*social->achievementsFactory().find(id));
        EXPECT_TRUE(s.done) << id;
        EXPECT_EQ(s.current, 2) << id;
    }

    // Signed out (and kept so at the next start), nothing reaches the profile.
    social->logout();
    social = start({model("later", T::COLLECT_X_DIAMONDS, 5, true)});
    EXPECT_TRUE(social->isSignedIn()) << "a sign-out is no refusal: the next start signs in again";
    // Saved before the start, because the sign-in it prevents happens while the manager starts.
    Prefs::saveDontAskForLogin(true);
    social = start({model("later", T::COLLECT_X_DIAMONDS, 5, true)});
    EXPECT_FALSE(social->isSignedIn());
    diamonds(social, 1);
    EXPECT_FALSE(Settings::store().hasKey("achievement_later_steps"));
    // The 2 diamonds from the first part are still in the store, and the one counted while signed
    // out makes 3, although the profile has no steps for this achievement.
    EXPECT_EQ(social->standingOf(*social->achievementsFactory().find("later")).current, 3)
        << "the screen shows the counter";
}

}  // namespace
}  // namespace zv
