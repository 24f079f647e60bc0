// The cannon and its balls in the real game scene, headless: the shot rhythm, the shot fired by the
// "shoot" animation, walls (ignored for the first 0.1 s), the kill and the helmet, and the pause.

#include "support/HazardFixture.h"

#include "hazards/Cannon.h"
#include "hazards/CannonBall.h"
#include "hazards/CannonBallCollider.h"
#include "scoring/GameStats.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "game/GameController.h"
#include "square/SquareController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zv {
namespace {

class CannonTest : public test::HazardFixture {
protected:
    // A cannon 10 units inside a wall at -20 (facing right) or 20 (facing left), one unit above line.
    Cannon* spawnCannon(int line, int dir, float sleep, float timer) {
        float x = dir > 0 ? -10.0f : 10.0f;
        Cannon* c = spawnHazard<Cannon>("Cannon", {x, 4.0f * line + 1.0f, 0});
        c->transform().setLocalScale({static_cast<float>(dir), 1});
        c->direction = dir;
        c->sleepTime = sleep;
        c->timer = timer;
        return c;
    }
    CannonBall* spawnBall(Vec3 at, int dir) {
        CannonBall* b = spawnHazard<CannonBall>("CannonBall", at);
        b->setDirection(dir);
        return b;
    }
    std::vector<CannonBall*> balls() {
        std::vector<CannonBall*> out;
        gc->gameObject().getComponentsInChildren(out);
        return out;
    }
    // The inner edge of the right-hand wall of line n.
    float rightWallEdge(int line) {
        float edge = 1e9f;
        for (GameObject* b : game->scene().findWithTag("border")) {
            Vec3 p = b->transform().position();
            if (p.y == 4.0f * line && p.x > 0) edge = std::min(edge, p.x - 12.0f);
        }
        return edge;
    }
};

TEST_F(CannonTest, ShotOrdersFollowTheTimerAndTheAnimationFiresEach) {
    Cannon* c = spawnCannon(3, 1, 3.0f, 2.4f);
    std::vector<float> orders, shots;
    float last = c->timer;
    size_t ballsBefore = 0;
    for (int k = 1; k <= 60 * 7; k++) {
        game->step(1);
        if (c->timer < last) orders.push_back(k * FRAME);
        last = c->timer;
        size_t n = balls().size();
        if (n > ballsBefore) shots.push_back(k * FRAME);
        ballsBefore = n;
    }
    ASSERT_EQ(orders.size(), 3u);
    EXPECT_NEAR(orders[0], 0.6f, 2 * FRAME);
    EXPECT_NEAR(orders[1] - orders[0], 3.0f, 2 * FRAME);
    EXPECT_NEAR(orders[2] - orders[1], 3.0f, 2 * FRAME);
    ASSERT_GE(shots.size(), 2u);
    // The animation charges the muzzle for half a second before the ball leaves.
    EXPECT_NEAR(shots[0] - orders[0], 0.5f, 3 * FRAME);
    EXPECT_NEAR(shots[1] - orders[1], 0.5f, 3 * FRAME);
}

TEST_F(CannonTest, BallLeavesThreeUnitsOutFacingItsWayAndBurstsOnTheFarWall) {
    Cannon* c = spawnCannon(3, 1, 100.0f, 0.0f);
    c->shoot();
    game->step(1);
    std::vector<CannonBall*> all = balls();
    ASSERT_EQ(all.size(), 1u);
    CannonBall* b = all[0];
    EXPECT_FLOAT_EQ(b->transform().position().x, -7.0f);
    EXPECT_FLOAT_EQ(b->transform().position().y, 13.0f);
    EXPECT_EQ(b->direction, 1);
    EXPECT_FLOAT_EQ(b->transform().localScale().x, -1.0f);
    ObjectHandle h = b->gameObject().handle();
    float edge = rightWallEdge(3);
    stepUntil([&] { return b->isDestroyed; }, 300);
    ASSERT_TRUE(b->isDestroyed);
    EXPECT_NEAR(b->transform().position().x, edge, 1.0f) << "burst where the wall begins";
    game->step(35);
    EXPECT_FALSE(h.isValid()) << "removed 0.5 s after the burst";
}

TEST_F(CannonTest, WallsAreIgnoredForTheFirstTenthOfASecond) {
    float edge = rightWallEdge(3);
    // Fired from inside the right wall towards the passage: that wall is passed.
    CannonBall* b = spawnBall({edge + 0.5f, 13, 0}, -1);
    game->step(30);
    EXPECT_FALSE(b->isDestroyed);
    EXPECT_LT(b->transform().position().x, edge - 2.0f);
    // A ball past its first tenth bursts on the first wall it enters.
    CannonBall* late = spawnBall({edge + 0.5f, 13, 0}, -1);
    late->gameObject().getComponentInChildren<CannonBallCollider>()->delayed = 0;
    game->step(2);
    EXPECT_TRUE(late->isDestroyed);
}

TEST_F(CannonTest, BallKillsTheSquareAndBursts) {
    Cannon* c = spawnCannon(0, 1, 100.0f, 0.0f);
    c->shoot();
    game->step(1);
    CannonBall* b = balls().at(0);
    stepUntil([&] { return gc->isGameOver(); }, 120);
    expectDeathBy(GameStats::DEATH_CAUSE_CANNON);
    EXPECT_TRUE(b->isDestroyed);
}

TEST_F(CannonTest, HelmetTakesTheBallAndTheSquareGoesOn) {
    wearHelmet();
    Cannon* c = spawnCannon(0, -1, 100.0f, 0.0f);
    c->shoot();
    game->step(1);
    CannonBall* b = balls().at(0);
    EXPECT_EQ(b->direction, -1);
    stepUntil([&] { return b->isDestroyed; }, 120);
    EXPECT_TRUE(b->isDestroyed);
    EXPECT_FALSE(gc->parts.square->isWearingShield()) << "one helmet hit";
    game->step(10);
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(CannonTest, PauseStopsTheTimerButBallsInFlightMoveOn) {
    Cannon* c = spawnCannon(3, 1, 1.0f, 0.0f);
    game->step(30);
    c->shoot();
    game->step(1);
    ASSERT_EQ(balls().size(), 1u);
    Ref<CannonBall> b = balls()[0];
    gc->pauseGame();
    float timer = c->timer;
    float x = b->transform().position().x;
    game->step(30);
    ASSERT_TRUE(b.isValid());
    EXPECT_NEAR(b->transform().position().x, x + b->speed * 0.5f, 0.5f) << "the ball flies on";
    game->step(150);
    EXPECT_FLOAT_EQ(c->timer, timer);
    EXPECT_LE(balls().size(), 1u) << "no shot ordered or fired while paused";
    gc->unpauseGame();
    game->step(60 + 40);
    EXPECT_GE(balls().size(), 1u);
}

TEST_F(CannonTest, WreckedCannonStopsFiringAndAWreckedBallHarmsNobody) {
    Cannon* c = spawnCannon(0, 1, 0.5f, 0.0f);
    c->explode();
    EXPECT_TRUE(c->isDestroyed);
    EXPECT_FALSE(c->cannonSpriteGameObject.get()->activeSelf());
    EXPECT_TRUE(c->destroyedParticleGameObject.get()->activeSelf());
    game->step(60);
    EXPECT_TRUE(balls().empty());
    // A ball burst on the square's spot before any step: it never touches the square.
    CannonBall* b = spawnBall({0, 1, 0}, 1);
    b->explode();
    b->explode();  // once only
    expectCollidersOff(b->gameObject());
    game->step(10);
    EXPECT_FALSE(gc->isGameOver());
}

TEST_F(CannonTest, SleepThatIsNotPositiveFallsBackToTheDefault) {
    Cannon* c = spawnCannon(3, 1, 2.0f, 0.0f);
    c->setDirection(-1, 0.0f);
    EXPECT_EQ(c->direction, -1);
    EXPECT_FLOAT_EQ(c->sleepTime, 2.0f);
    EXPECT_GE(c->timer, 0.0f);
    EXPECT_LE(c->timer, 2.0f);
}

}  // namespace
}  // namespace zv
