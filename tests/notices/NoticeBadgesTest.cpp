// The notice badges in the real game scene, headless: the title's customise and skills badges with their
// counts, the back-to-menu badge on the results of a run, the missions badge (through the notices and,
// where the title has a missions button, as drawn), and a customise tab's one-time notice seen for good.

#include "support/ScriptedGameTest.h"
#include "support/PastTutorial.h"

#include "game/GameController.h"
#include "notices/Notifications.h"
#include "platform/core/DateTime.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zv {
namespace {

constexpr int64_t NOTICE_MINUTE = 60 * DateTime::TICKS_PER_SECOND;

class NoticeBadgesTest : public test::ScriptedGameTest {
protected:
    void start(const std::string& script, const std::function<void()>& plant = {}) {
        DateTime::setNowOverride(DateTime::fromCivil(2026, 12, 24, 15, 30, 0));
        ASSERT_NO_FATAL_FAILURE(launch(script, 7));
        notices = std::make_unique<Notifications>();
        missions = std::make_unique<MissionManager>();
        Prefs::saveVisitedMainMenu(true);
        test::markTutorialDone();
        if (plant) plant();
    }
    void TearDown() override {
        ScriptedGameTest::TearDown();
        missions.reset();
        notices.reset();
        DateTime::setNowOverride(std::nullopt);
    }
    static void giftWaitsTenMinutes() {
        Prefs::saveNextGiftTimestamp(DateTime::nowUtc() + 10 * NOTICE_MINUTE);
        Prefs::saveNextGiftTimestampIsUtc(true);
    }
    static std::optional<std::string> drawn(const std::string& name) {
        const std::optional<UiElement> e = element(name);
        return e ? std::optional<std::string>(e->text) : std::nullopt;
    }

    std::unique_ptr<Notifications> notices;
    std::unique_ptr<MissionManager> missions;
};

TEST_F(NoticeBadgesTest, TheTitlesBadgesCountWhatWaits) {
    struct Case {
        const char* what;
        int32_t diamonds;
        std::function<void()> plant;
        std::optional<std::string> customise, skills;  // the badges' texts, nullopt when hidden
    };
    const Case cases[] = {
        {"nothing pending", 0, {}, std::nullopt, std::nullopt},
        // 100 pays the first character for sale (id 4: ids 1-3 are the free ones) and the zoom's first level.
        {"one character and one skill level affordable", 100, {}, "!", "!"},
        // 150 adds the first trail, and the helmet, the magnet and the bomb.
        {"two first looks and four skill levels", 150, {}, "2", "4"},
        {"the first character's notice seen before", 150,
         [] { Prefs::saveNotificationMessages({false, false, false, true, false, false}); }, "!", "4"},
        {"a character for sale owned already", 100, [] { Prefs::saveUnlockedCharacters({1, 2, 3, 4}); }, std::nullopt,
         "!"},
        {"everything maxed but what the wallet cannot pay", 1000,
         [] {
             for (const char* s : {"shield", "boost", "zoom", "magnet", "diamond_rush", "bomb"})
                 Prefs::saveSkillLevel(s, 3);
             Prefs::saveUnlockedCharacters({1, 2, 3, 4});
             Prefs::saveUnlockedTrailsId({1, 2});
             Prefs::saveNotificationMessages({false, false, true, false, false, false});
         },
         std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("", [&] {
            Prefs::saveDiamonds(c.diamonds);
            if (c.plant) c.plant();
        });
        playTo(30);
        EXPECT_EQ(drawn("badge_customization"), c.customise);
        EXPECT_EQ(drawn("badge_upgrade"), c.skills);
        int32_t count = 0;
        EXPECT_EQ(notices->shouldBeMarked(Notifications::Target::Upgrade, count), c.skills.has_value());
        TearDown();
    }
}

TEST_F(NoticeBadgesTest, TheResultsBackToMenuBadgeAddsUpEveryNotice) {
    struct Case {
        const char* what;
        GameModel::GameMode mode;
        bool giftReady;
        int32_t diamonds;
        std::optional<std::string> badge;
    };
    const Case cases[] = {
        {"nothing pending", GameModel::GameMode::Normal, false, 0, std::nullopt},
        {"a free gift ready", GameModel::GameMode::Normal, true, 0, "!"},
        // The gift, the first character, and the zoom's level.
        {"a gift, a character and a skill level", GameModel::GameMode::Normal, true, 100, "3"},
        {"a time-attack run's results", GameModel::GameMode::TimeAttack, true, 0, "!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("", [&] {
            Prefs::saveDiamonds(c.diamonds);
            if (!c.giftReady) giftWaitsTenMinutes();
        });
        playTo(2);
        auto* gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        gc->startGame(c.mode);
        game->step(40);
        gc->fall();  // line 0: no continue offer, the results come at once
        game->step(60);
        EXPECT_TRUE(ScreenJournal::isShown(c.mode == GameModel::GameMode::TimeAttack ? "time_stats" : "results"));
        EXPECT_EQ(drawn("badge_back_to_menu"), c.badge);
        int32_t count = 0;
        notices->shouldBeMarked(Notifications::Target::BackToMenu, count);
        EXPECT_EQ(count, c.badge ? (*c.badge == "!" ? 1 : std::stoi(*c.badge)) : 0);
        TearDown();
    }
}

TEST_F(NoticeBadgesTest, TheMissionsBadgeCountsTheMissionsToClaim) {
    start("", [] { giftWaitsTenMinutes(); });
    playTo(2);
    int32_t count = 0;
    EXPECT_FALSE(notices->shouldBeMarked(Notifications::Target::Missions, count));
    EXPECT_EQ(count, 0);
    // The first mission: one run played.
    missions->updateCurrentMissions(MissionType::PLAY_ADVENTURE_X_TIMES, 1);
    ASSERT_GE(missions->missionToClaimCount(), 1);
    EXPECT_TRUE(notices->shouldBeMarked(Notifications::Target::Missions, count));
    EXPECT_EQ(count, missions->missionToClaimCount());
    count = 0;
    notices->shouldBeMarked(Notifications::Target::BackToMenu, count);
    EXPECT_EQ(count, missions->missionToClaimCount()) << "nothing else waits";
    playTo(90);
    // The badge finds the title's missions button by its uiName once there is one.
    if (UiRect::findByName(game->scene(), "missions"))
        EXPECT_EQ(drawn("badge_missions"),
                  missions->missionToClaimCount() == 1 ? "!" : std::to_string(missions->missionToClaimCount()));
    else
        EXPECT_EQ(drawn("badge_missions"), std::nullopt) << "no button, no badge";
}

TEST_F(NoticeBadgesTest, OpeningATabWhileItsNoticeHoldsSeesItForGood) {
    // 100 diamonds: the first character for sale is affordable; the trail's notice does not hold.
    start("20 key c\n", [] {
        Prefs::saveDiamonds(100);
        giftWaitsTenMinutes();
    });
    playTo(10);
    EXPECT_EQ(drawn("badge_customization"), "!");
    playTo(40);
    EXPECT_TRUE(ScreenJournal::isShown("customize"));
    EXPECT_EQ(Prefs::loadNotificationMessages(Notifications::MESSAGE_COUNT),
              (std::vector<bool>{false, false, false, true, false, false}));
    EXPECT_FALSE(notices->isFirstCharacter());
    EXPECT_EQ(drawn("badge_characters"), std::nullopt);
}

}  // namespace
}  // namespace zv
