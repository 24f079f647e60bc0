// The run's pause in the real game scene, headless, paused by the back key and resumed by a tap on the
// pause screen's resume, from scripted input: what touches the held square in the pause reaches it at
// the resume, never before.

#include "support/GameSceneFixture.h"

#include "hazards/CannonBall.h"
#include "scoring/GameStats.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/DiamondsModel.h"
#include "game/GameController.h"
#include "square/SquareController.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Frame 42 is the first after startRun: the test sets its scene there, the back key pauses at 43 and
// a tap on resume resumes at 80, after 36 frames held.
constexpr int PAUSED_FRAMES = 36;

class PauseTest : public test::GameSceneFixture {
protected:
    void SetUp() override {
        seed = 7;
        inputScript = "43 back\n80 tap resume\n";
        GameSceneFixture::SetUp();
        startRun(GameModel::GameMode::Normal);  // the first level: no hazards of its own
        ASSERT_FALSE(gc->isGamePaused());
    }
    Vec3 squareAt() { return gc->parts.square->sprite()->transform().position(); }
    // Steps through the frame of the back key and checks that the scene went still.
    void pause() {
        game->step(2);
        ASSERT_TRUE(gc->isGamePaused());
        ASSERT_TRUE(game->scene().isPaused());
        ASSERT_TRUE(gc->parts.square->sprite()->gameObject().isHeld());
    }
    // Steps to the frame before the tap.
    void holdThrough() {
        game->step(PAUSED_FRAMES);
        ASSERT_TRUE(gc->isGamePaused()) << "still paused up to the tap";
    }
    void resume() {
        game->step(1);
        ASSERT_FALSE(gc->isGamePaused());
        ASSERT_FALSE(game->scene().isPaused());
    }
};

TEST_F(PauseTest, ABallThatFliesThroughThePausedSquareKillsItAtTheResume) {
    Vec3 at = squareAt();
    // Level with the square's box (it stands 1.8 above the sprite's feet), 2 units short of touching it.
    GameObject* o = game->scene().instantiate("CannonBall", {at.x - 3.5f, at.y + 1.8f, 0}, &gc->gameObject());
    ASSERT_NE(o, nullptr);
    Ref<CannonBall> ball = o->getComponent<CannonBall>();
    ball->setDirection(1);
    ASSERT_NO_FATAL_FAILURE(pause());
    ASSERT_NO_FATAL_FAILURE(holdThrough());
    ASSERT_TRUE(ball.isValid());
    EXPECT_GT(ball->transform().position().x, at.x + 2.0f) << "the ball flew on, through the square";
    EXPECT_FALSE(ball->isDestroyed);
    EXPECT_FALSE(gc->isGameOver()) << "nothing kills in a pause";
    EXPECT_FALSE(gc->parts.square->isExploded);
    ASSERT_NO_FATAL_FAILURE(resume());
    for (int k = 0; k < 60 && !gc->isGameOver(); k++) game->step(1);
    EXPECT_TRUE(gc->isGameOver()) << "the contact made in the pause struck at the resume";
    EXPECT_EQ(findService<GameStats>()->runDeathCause, GameStats::DEATH_CAUSE_CANNON);
}

TEST_F(PauseTest, ADiamondThatReachesThePausedSquareIsCollectedAtTheResume) {
    int wallet = findService<DiamondsModel>()->diamonds();
    ASSERT_NO_FATAL_FAILURE(pause());
    GameObject* d = game->scene().instantiate("DiamondPickup", squareAt(), &gc->gameObject());
    ASSERT_NE(d, nullptr);
    ObjectHandle diamond = d->handle();
    ASSERT_NO_FATAL_FAILURE(holdThrough());
    EXPECT_TRUE(diamond.isValid()) << "not collected in the pause";
    EXPECT_EQ(findService<GameStats>()->runPickupDiamond, 0);
    ASSERT_NO_FATAL_FAILURE(resume());
    EXPECT_TRUE(diamond.isValid()) << "the contact comes with the next physics step";
    EXPECT_EQ(findService<GameStats>()->runPickupDiamond, 0);
    game->step(1);
    EXPECT_FALSE(diamond.isValid());
    EXPECT_EQ(findService<GameStats>()->runPickupDiamond, gc->getCurrentLevel().diamondValue);
    EXPECT_EQ(findService<DiamondsModel>()->diamonds(), wallet + gc->getCurrentLevel().diamondValue);
}

TEST_F(PauseTest, TheFirstLinesHintStepsAsideForThePauseScreenAndComesBackBeforeTheFirstMove) {
    GameObject* hint = game->scene().findRoot("Instructions");
    ASSERT_NE(hint, nullptr);
    ASSERT_FALSE(gc->isGameStarted()) << "no move yet";
    EXPECT_TRUE(hint->activeSelf());
    ASSERT_NO_FATAL_FAILURE(pause());
    EXPECT_FALSE(hint->activeSelf()) << "it would show through the dimming";
    ASSERT_NO_FATAL_FAILURE(holdThrough());
    ASSERT_NO_FATAL_FAILURE(resume());
    EXPECT_TRUE(hint->activeSelf());
}

}  // namespace
}  // namespace zv
