// The volcano in the real game scene, headless: its cycle and countdown bar, one strike per eruption,
// the lava's kill and the helmet, the pause, the wreck, and sleeps too short for the run-up.

#include "support/HazardFixture.h"

#include "hazards/Volcano.h"
#include "scoring/GameStats.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "square/SquareController.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

class VolcanoTest : public test::HazardFixture {
protected:
    // A volcano 11 units inside a wall at -20, facing right, 0.7 above line, its sleep starting at 0.
    Volcano* spawn(int line, float sleep, float eruptTime = 1.0f) {
        Volcano* v = spawnHazard<Volcano>("Volcano", {-9.0f, 4.0f * line + 0.7f, 0});
        v->setSleepTime(sleep);
        // Set after setSleepTime(), so the cycle starts from 0 whatever that call leaves in the
        // timer.
        v->timer = 0;
        v->eruptTime = eruptTime;
        return v;
    }
    float bar(Volcano* v) { return v->lavaScalerGameObject.get()->transform().localScale().x; }
};

TEST_F(VolcanoTest, CycleEruptsASecondEarlyStaysEruptedAndBarEmpties) {
    Volcano* v = spawn(3, 4.0f);
    // A value of -1 means not seen yet; each time is recorded once, at the first change, so the
    // second cycle cannot overwrite it.
    float started = -1, full = -1, ended = -1;
    bool wasErupting = false, wasFull = false;
    for (int k = 1; k <= 60 * 6; k++) {
        game->step(1);
        float t = k * FRAME;
        if (v->isErupting && !wasErupting && started < 0) started = t;
        if (v->eruptTimer > 0 && !wasFull && full < 0) full = t;
        if (!v->isErupting && wasErupting && ended < 0) ended = t;
        if (k == 120) {
            EXPECT_NEAR(bar(v), 0.5f, 0.01f) << "1 - t / 4 during the sleep";
        }
        if (v->eruptTimer > 0) {
            ASSERT_FLOAT_EQ(bar(v), 0.0f) << "empty through the full eruption";
        }
        wasErupting = v->isErupting;
        wasFull = v->eruptTimer > 0;
    }
    // With a sleep of 4 s the run-up starts at 4 - 1 = 3, the full eruption at 4, and it ends one
    // eruptTime later at 5. The loop stops at 6 s, one second into the next sleep, which leaves
    // the bar at 0.75.
    EXPECT_NEAR(started, 3.0f, 2 * FRAME);
    EXPECT_NEAR(full, 4.0f, 2 * FRAME);
    EXPECT_NEAR(ended, 5.0f, 3 * FRAME);
    EXPECT_NEAR(bar(v), 1.0f - 1.0f / 4.0f, 0.02f) << "a new sleep from 5 s";
}

TEST_F(VolcanoTest, SleepOfOneSecondEruptsOnTheFirstFrameOfEachSleep) {
    Volcano* v = spawn(3, 1.0f);
    game->step(1);
    EXPECT_TRUE(v->isErupting);
    // The limit of 200 frames ends the wait even if the eruption never does; the assertion after
    // it then fails instead of the test hanging.
    for (int k = 0; k < 200 && v->isErupting; k++) game->step(1);
    ASSERT_FALSE(v->isErupting);
    game->step(1);
    EXPECT_TRUE(v->isErupting);
}

TEST_F(VolcanoTest, SleepsTooShortForTheRunUpStillCycle) {
    // With a sleep of 0.5 the start of the run-up would fall at -0.5, a sleep of 0 leaves the bar
    // nothing to divide by, and an eruptTime of 0 gives the full eruption no length.
    struct Case {
        float sleep, eruptTime;
    } cases[] = {{0.5f, 1.0f}, {0.0f, 1.0f}, {2.0f, 0.0f}};
    for (const Case& c : cases) {
        Volcano* v = spawn(3, c.sleep, c.eruptTime);
        EXPECT_GE(v->timer, 0.0f);
        int eruptions = 0;
        bool was = false;
        for (int k = 0; k < 60 * 8; k++) {
            game->step(1);
            ASSERT_TRUE(std::isfinite(bar(v)));
            if (v->isErupting && !was) eruptions++;
            was = v->isErupting;
        }
        // A second eruption can only be counted after the first has ended, so two are enough to
        // show that the cycle goes round.
        EXPECT_GE(eruptions, 2) << "sleep " << c.sleep << " erupt " << c.eruptTime << ": never stuck erupting";
        v->explode();
    }
}

// No frame is stepped here, so only the explicit erupt() calls arm a new strike. The last one is
// left unused before explode(), which shows that the wreck refuses a strike that was still due.
TEST_F(VolcanoTest, EachEruptionStrikesOnce) {
    Volcano* v = spawn(3, 100.0f);
    EXPECT_TRUE(v->hit()) << "the first contact before any eruption counts too";
    EXPECT_FALSE(v->hit());
    v->erupt();
    EXPECT_TRUE(v->hit());
    EXPECT_FALSE(v->hit());
    v->erupt();
    v->explode();
    EXPECT_FALSE(v->hit()) << "a wreck strikes nobody";
}

TEST_F(VolcanoTest, LavaKillsTheSquareOnlyOnceItBursts) {
    spawn(0, 1.5f);
    // The run-up starts at 0.5 s and the lava comes at 1.5 s, frame 90, so 88 frames stop just
    // short of it and the next 20 go past it.
    game->step(88);  // the run-up: smoke and rumble, no lava yet
    EXPECT_FALSE(gc->isGameOver());
    game->step(20);
    expectDeathBy(GameStats::DEATH_CAUSE_VOLCANO);
}

TEST_F(VolcanoTest, HelmetAbsorbsTheEruptionForOneHit) {
    wearHelmet();
    Volcano* v = spawn(0, 1.5f);
    game->step(110);
    EXPECT_FALSE(gc->parts.square->isWearingShield());
    EXPECT_TRUE(v->isAlreadyHit);
    // This brings the total to 140 frames. The eruption lasts until 2.5 s, frame 150, so the
    // square, now without a helmet, still stands in the same one.
    game->step(30);
    EXPECT_FALSE(gc->isGameOver()) << "the same eruption strikes no more";
}

TEST_F(VolcanoTest, PauseHoldsTimersBarAndLava) {
    Volcano* v = spawn(0, 2.0f);
    game->step(61);  // erupting: the lava comes 1 s later
    ASSERT_TRUE(v->isErupting);
    gc->pauseGame();
    float timer = v->timer, fill = bar(v);
    // The lava was due 59 frames after the pause began; 180 frames would have shown it had the
    // animation kept running.
    game->step(180);
    EXPECT_FLOAT_EQ(v->timer, timer);
    EXPECT_FLOAT_EQ(bar(v), fill);
    GameObject* lava = v->gameObject().find("Sprite/Lava");
    ASSERT_NE(lava, nullptr);
    EXPECT_FALSE(lava->activeSelf()) << "the eruption's animation waits too";
    gc->unpauseGame();
    // 61 + 70 = 131 unpaused frames, past frame 120 where the 2 s sleep ends and the lava bursts
    // out.
    game->step(70);
    EXPECT_TRUE(gc->isGameOver());
}

TEST_F(VolcanoTest, WreckNeverKillsAndGoesAfterASecondAndAHalf) {
    Volcano* v = spawn(0, 1.5f);
    ObjectHandle h = v->gameObject().handle();
    game->step(91);  // the lava is out, about to reach the square
    ASSERT_TRUE(v->gameObject().find("Sprite/Lava")->activeSelf());
    v->explode();
    expectCollidersOff(v->gameObject());
    EXPECT_FALSE(v->spriteGameObject.get()->activeSelf());
    EXPECT_TRUE(v->destroyedParticleGameObject.get()->activeSelf());
    // 80 frames are 1.33 s, so the wreck is still there; the 15 after them make 95, past the 90
    // frames of a second and a half.
    game->step(80);
    EXPECT_FALSE(gc->isGameOver());
    EXPECT_TRUE(h.isValid());
    game->step(15);
    EXPECT_FALSE(h.isValid());
}

}  // namespace
}  // namespace zv
