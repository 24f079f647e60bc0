// The free gift's opening in the real game scene, headless: the reward is granted as the box opens
// (once, whatever the player does after), and the reminders question follows a free gift's closed
// pop-up half a second later, only while the player was never asked.

#include "support/ScriptedGameTest.h"

#include "gifts/GiftController.h"
#include "gifts/GiftModel.h"
#include "gifts/GiftOpeningAnimation.h"
#include "gifts/GiftRewardController.h"
#include "platform/core/DateTime.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiText.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace zv {
namespace {

constexpr int64_t OPENING_SECOND = DateTime::TICKS_PER_SECOND;

class GiftOpeningTest : public test::ScriptedGameTest {
protected:
    // The game scene on the menu, with the script; before its first frame the store gets plant.
    void start(const std::string& script, int32_t notificationsState = 0) {
        ASSERT_NO_FATAL_FAILURE(launch(script, 5, [&](EngineConfig& c) { c.dataDir = dataDir.path(); }));
        Prefs::saveVisitedMainMenu(true);
        Prefs::saveLocalNotificationsState(notificationsState);
        playTo(140);
        model = game->scene().services().find<GiftModel>();
        controller = game->scene().services().find<GiftController>();
        opening = game->scene().services().find<GiftOpeningAnimation>();
        ASSERT_TRUE(model && controller && opening && controller->giftRewardController.get());
    }
    GiftRewardController* popup() { return controller->giftRewardController.get(); }

    test::TempDir dataDir;
    GiftModel* model = nullptr;
    GiftController* controller = nullptr;
    GiftOpeningAnimation* opening = nullptr;
};

TEST_F(GiftOpeningTest, TheRewardIsGrantedAsTheBoxOpensOnceAndADoubleAfterThatAddsTheAmountOnce) {
    // A diamonds reward: the opening event is openAtSeconds (30 frames) after the tap at 150.
    start("150 tap gift\n200 tap gift_double\n205 video watch\n230 tap gift_claim\n");
    const int32_t amount = model->firstReward.amount;
    ASSERT_GT(amount, 0);
    const int openFrame = 150 + static_cast<int>(opening->openAtSeconds * 60);
    playTo(openFrame - 5);
    ASSERT_TRUE(popup()->isShown());
    EXPECT_TRUE(opening->isPlaying());
    EXPECT_FALSE(opening->isOpened());
    EXPECT_EQ(Prefs::loadDiamonds(), 0) << "not before the box opens";
    EXPECT_LT(popup()->text.get()->color.a, 0.5f) << "the caption is faint until then";
    playTo(openFrame + 10);
    EXPECT_TRUE(opening->isOpened());
    EXPECT_EQ(Prefs::loadDiamonds(), amount) << "granted as it opened, with the pop-up still up";
    EXPECT_TRUE(Prefs::loadGiftBookedReward().empty()) << "granted and cleared in one write";
    EXPECT_GT(popup()->text.get()->color.a, 0.5f) << "the caption comes up";
    playTo(210);
    EXPECT_FLOAT_EQ(popup()->text.get()->color.a, 1.0f);
    EXPECT_EQ(Prefs::loadDiamonds(), 2 * amount) << "the double adds the amount once more";
    EXPECT_EQ(popup()->text.get()->text(), "+" + std::to_string(2 * amount));
    playTo(240);
    EXPECT_FALSE(popup()->isShown());
    EXPECT_EQ(Prefs::loadDiamonds(), 2 * amount) << "the claim grants nothing more";
    EXPECT_FALSE(opening->isPlaying());
}

TEST_F(GiftOpeningTest, AClaimBeforeTheBoxOpensGrantsOnceAndEndsTheOpening) {
    start("150 tap gift\n160 tap gift_claim\n");
    playTo(165);
    EXPECT_FALSE(popup()->isShown());
    EXPECT_FALSE(opening->isPlaying());
    EXPECT_EQ(Prefs::loadDiamonds(), model->firstReward.amount);
    playTo(260);
    EXPECT_EQ(Prefs::loadDiamonds(), model->firstReward.amount) << "the opening's event never came";
    EXPECT_FLOAT_EQ(popup()->text.get()->color.a, 1.0f) << "the caption is left as it was";
}

TEST_F(GiftOpeningTest, TheRemindersQuestionFollowsAFreeGiftOnlyWhileNeverAsked) {
    struct Case {
        const char* what;
        int32_t state;
        bool video;
        bool asked;
    };
    const Case cases[] = {
        {"free gift, never asked", 0, false, true},
        {"free gift, reminders on", 1, false, false},
        {"free gift, reminders off", 2, false, false},
        {"video gift, never asked", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The pop-up closes at 200; the question may come at 230 (0.5 s).
        start(c.video ? "150 tap gift\n152 video watch\n200 tap gift_claim\n" : "150 tap gift\n200 tap gift_claim\n",
              c.state);
        if (c.video) {
            // A free gift already taken, so the button offers the video.
            Prefs::saveNextGiftTimestamp(DateTime::nowUtc() + 60 * OPENING_SECOND);
            Prefs::saveNextGiftTimestampIsUtc(true);
            model->nextGiftTime = 0;
            ASSERT_TRUE(model->isVideoGiftAvailable());
            controller->showGift(GiftType::Video);
        }
        playTo(201);
        EXPECT_FALSE(popup()->isShown());
        playTo(225);
        EXPECT_FALSE(ScreenJournal::isShown("notifications_permission")) << "not before half a second";
        playTo(240);
        EXPECT_EQ(ScreenJournal::isShown("notifications_permission"), c.asked);
        EXPECT_EQ(Prefs::loadLocalNotificationsState(), c.state) << "the question itself answers nothing";
        TearDown();
    }
}

}  // namespace
}  // namespace zv
