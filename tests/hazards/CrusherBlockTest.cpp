// The crusher in the real game scene, headless: its set-up between the walls, one whole cycle with its
// warning shake, the kill and the helmet's safe opening, the wreck that never kills, the pause, and the
// near miss counted once.

#include "support/HazardFixture.h"

#include "hazards/CrusherBlock.h"
#include "scoring/GameStats.h"
#include "platform/physics/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/ObjectPool.h"
#include "platform/graphics/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "camera/CameraController.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zv {
namespace {

class CrusherBlockTest : public test::HazardFixture {
protected:
    // A crusher one unit above line `line`, between walls at -20 and 20, with a short clean cycle.
    CrusherBlock* spawn(int line, float leftX = -20, float rightX = 20) {
        CrusherBlock* c = spawnHazard<CrusherBlock>("CrusherBlock", {0, 4.0f * line + 1.0f, 0});
        c->sleepTime = 1.0f;
        c->deepSleepTime = 0.6f;
        c->crushedTime = 0.5f;
        c->crushSpeed = 25.0f;
        c->backSpeed = 10.0f;
        c->setBorders(leftX, rightX);
        return c;
    }
    float leftX(CrusherBlock* c) { return c->leftBlock.get()->transform().localPosition().x; }
    // Frames until the crusher is in state, at most limit.
    int framesUntil(CrusherBlock* c, int32_t state, int limit = 400) {
        return stepUntil([c, state] { return c->state == state; }, limit);
    }
    bool anyEnabled(CrusherBlock* c) { return anyColliderEnabled(c->gameObject()); }
};

TEST_F(CrusherBlockTest, BordersPlaceTheHalvesAgainstTheWallsAndShutInTheMiddle) {
    // Each half hides one unit inside its wall, -20 + 1 = -19, and shuts at 12.05 from the middle,
    // so each travels 6.95. The particles sit midway between the walls.
    CrusherBlock* c = spawn(3);
    EXPECT_FLOAT_EQ(c->leftHideX, -19);
    EXPECT_FLOAT_EQ(c->rightHideX, 19);
    EXPECT_NEAR(c->leftCenterX, -12.05f, 1e-4);
    EXPECT_NEAR(c->rightCenterX, 12.05f, 1e-4);
    EXPECT_FLOAT_EQ(leftX(c), -19);
    EXPECT_FLOAT_EQ(c->rightBlock.get()->transform().localPosition().x, 19);
    EXPECT_NEAR(c->particles.get()->transform().localPosition().x, 0.0f, 1e-5);
}

TEST_F(CrusherBlockTest, OneCycleSleepsShakesSlamsStaysShutAndDrawsBack) {
    CrusherBlock* c = spawn(3);  // away from the square
    float hideY = c->blockY;
    // Asleep and still until the deep sleep ends.
    for (int k = 0; k < 34; k++) {
        game->step(1);
        ASSERT_FLOAT_EQ(leftX(c), -19) << "frame " << k;
    }
    // Then the warning: every frame a new offset within the strength.
    bool shook = false;
    for (int k = 0; k < 20; k++) {
        game->step(1);
        ASSERT_EQ(c->state, CrusherBlock::STATE_SLEEP);
        Vec3 p = c->leftBlock.get()->transform().localPosition();
        ASSERT_LE(std::abs(p.x + 19), c->shakeStrength + 1e-4);
        ASSERT_LE(std::abs(p.y - hideY), c->shakeStrength + 1e-4);
        shook = shook || p.x != -19 || p.y != hideY;
    }
    EXPECT_TRUE(shook);
    // The 54 frames already stepped count towards the one second of sleep.
    int crushing = 54 + framesUntil(c, CrusherBlock::STATE_CRUSHING);
    EXPECT_NEAR(crushing * FRAME, 1.0f, 2 * FRAME);
    // 6.95 units at 25 per second take 0.278 s, about 17 frames; the way back at 10 per second
    // takes 0.695 s, about 42.
    int closing = framesUntil(c, CrusherBlock::STATE_CRUSHED);
    EXPECT_NEAR(closing * FRAME, 6.95f / 25.0f, 0.03f) << "closing at crushSpeed";
    EXPECT_NEAR(leftX(c), -12.05f, 1e-4) << "snapped shut";
    int shut = framesUntil(c, CrusherBlock::STATE_BACK);
    EXPECT_NEAR(shut * FRAME, 0.5f, 2 * FRAME);
    int opening = framesUntil(c, CrusherBlock::STATE_SLEEP);
    EXPECT_NEAR(opening * FRAME, 6.95f / 10.0f, 0.03f) << "opening at backSpeed";
    EXPECT_FLOAT_EQ(leftX(c), -19) << "snapped open";
}

TEST_F(CrusherBlockTest, SlamKillsTheSquareAndShakesTheCamera) {
    CrusherBlock* c = spawn(0);  // on the square's own line
    ASSERT_GT(framesUntil(c, CrusherBlock::STATE_CRUSHED), 0);
    EXPECT_TRUE(c->isVisible);
    // Read as soon as the halves are shut, before the death is given its three further frames.
    EXPECT_GT(gc->cameraController->shakeTimer, 0.0f) << "a crusher in view shakes the camera";
    game->step(3);
    expectDeathBy(GameStats::DEATH_CAUSE_CRUSHER);
}

TEST_F(CrusherBlockTest, CrusherNobodySawSlamsWithoutShakingTheCamera) {
    CrusherBlock* c = spawn(60);
    ASSERT_GT(framesUntil(c, CrusherBlock::STATE_CRUSHED), 0);
    EXPECT_FALSE(c->isVisible);
    EXPECT_EQ(gc->cameraController->shakeTimer, 0.0f);
}

TEST_F(CrusherBlockTest, HelmetOpensAClosingCrusherWithItsCollidersOffForASecond) {
    wearHelmet();
    ASSERT_TRUE(gc->parts.square->isWearingShield());
    CrusherBlock* c = spawn(0);
    // An undisturbed cycle would reach this state too, after about 107 frames (60 + 17 + 30). The
    // spent helmet and the disabled colliders below are what mark the safe opening.
    stepUntil([c] { return c->state == CrusherBlock::STATE_BACK; }, 200);
    ASSERT_EQ(c->state, CrusherBlock::STATE_BACK) << "the helmet hit opened it before it shut";
    EXPECT_FALSE(gc->parts.square->isWearingShield()) << "one helmet hit spent";
    EXPECT_FALSE(anyEnabled(c));
    game->step(55);
    EXPECT_FALSE(anyEnabled(c));
    // The checks at 55 and 65 frames close in on the one second. Opening takes at most 0.695 s, so
    // the halves have drawn back before they can touch the square again.
    game->step(10);
    EXPECT_TRUE(anyEnabled(c)) << "back on after 1 s";
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(CrusherBlockTest, HelmetTouchingASleepingCrusherLeavesItAsleep) {
    wearHelmet();
    // A wall close enough that the open left half reaches over the square.
    CrusherBlock* c = spawn(0, -8.5f, 30.0f);
    // Three frames are enough for the contact and far fewer than the 60 of sleep, so a change of
    // state could only come from the helmet hit.
    game->step(3);
    EXPECT_FALSE(gc->parts.square->isWearingShield());
    EXPECT_EQ(c->state, CrusherBlock::STATE_SLEEP);
    EXPECT_TRUE(anyEnabled(c));
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(CrusherBlockTest, WreckNeverKillsAndIsRemovedAfterASecondAndAHalf) {
    CrusherBlock* c = spawn(0, -8.5f, 30.0f);  // overlapping the square from the start
    // The handle can still be asked after the object is removed, when c no longer points to
    // anything.
    ObjectHandle h = c->gameObject().handle();
    // Called before any step, so the colliders are off before physics can report the overlap with
    // the square.
    c->explode();
    EXPECT_EQ(c->state, CrusherBlock::STATE_DESTROYED);
    EXPECT_FALSE(anyEnabled(c));
    EXPECT_TRUE(c->destroyedLeft.get()->activeSelf());
    EXPECT_FALSE(c->aliveLeft.get()->activeSelf());
    // 80 frames are 1.33 s and the 15 more make 1.58 s, one on each side of the removal at 1.5 s.
    game->step(80);
    EXPECT_FALSE(gc->isGameOver());
    EXPECT_TRUE(h.isValid());
    game->step(15);
    EXPECT_FALSE(h.isValid());
}

TEST_F(CrusherBlockTest, WreckDuringASafeOpeningKeepsItsCollidersOff) {
    wearHelmet();
    CrusherBlock* c = spawn(0);
    stepUntil([c] { return c->state == CrusherBlock::STATE_BACK; }, 200);
    ASSERT_EQ(c->state, CrusherBlock::STATE_BACK);
    c->explode();
    // 70 frames pass the one second after which a safe opening turns the colliders back on, yet
    // stay below the 90 after which the wreck is removed, so c may still be used.
    game->step(70);
    EXPECT_FALSE(anyEnabled(c));
}

TEST_F(CrusherBlockTest, PauseStopsTimersAndShakingButNotMovingHalves) {
    CrusherBlock* c = spawn(3);
    game->step(40);  // shaking
    gc->pauseGame();
    float timer = c->timer;
    // One step lets the pause take hold before the position is noted; from there on the half must
    // not move at all.
    game->step(1);
    Vec3 held = c->leftBlock.get()->transform().localPosition();
    game->step(120);
    EXPECT_EQ(c->state, CrusherBlock::STATE_SLEEP);
    EXPECT_FLOAT_EQ(c->timer, timer);
    EXPECT_EQ(c->leftBlock.get()->transform().localPosition().x, held.x) << "no shaking while paused";
    gc->unpauseGame();
    ASSERT_GT(framesUntil(c, CrusherBlock::STATE_CRUSHING), 0);
    gc->pauseGame();
    // Closing runs on physics steps: it shuts during the pause, then waits there.
    ASSERT_GT(framesUntil(c, CrusherBlock::STATE_CRUSHED, 60), 0);
    // Two seconds are four times the shut time, so a running timer would have opened the crusher
    // by now.
    game->step(120);
    EXPECT_EQ(c->state, CrusherBlock::STATE_CRUSHED);
    EXPECT_FLOAT_EQ(c->timer, 0.0f);
}

TEST_F(CrusherBlockTest, NearMissCountsOnceAndOnlyWhileClosing) {
    CrusherBlock* c = spawn(3);
    ObjectPool* sparkles = countNearMisses();
    ASSERT_NE(sparkles, nullptr);
    Contact touch;
    // The handler is called directly with a contact naming the square's sprite, and no frame is
    // stepped in this test, so the state set by hand stays as it is.
    touch.other = &gc->parts.square->sprite()->gameObject();
    for (int32_t s : {CrusherBlock::STATE_SLEEP, CrusherBlock::STATE_CRUSHED, CrusherBlock::STATE_BACK}) {
        c->state = s;
        c->onSpecialMissionColliderTrigger(touch);
        EXPECT_FALSE(c->triggered) << "state " << s;
    }
    EXPECT_EQ(sparkles->activeCount(), 0u);
    c->state = CrusherBlock::STATE_CRUSHING;
    gc->pauseGame();
    c->onSpecialMissionColliderTrigger(touch);
    EXPECT_FALSE(c->triggered) << "nothing counts while paused";
    gc->unpauseGame();
    c->onSpecialMissionColliderTrigger(touch);
    // The second touch must find triggered already set and add no further sparkle. The refused
    // calls above must leave it clear, or this slam could not count.
    c->onSpecialMissionColliderTrigger(touch);
    EXPECT_TRUE(c->triggered);
    EXPECT_EQ(sparkles->activeCount(), 1u);
}

}  // namespace
}  // namespace zv
