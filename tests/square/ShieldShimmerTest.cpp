// A paid continue is seen on the square: a shimmer round it for about a second, in a few pulses; a new
// run's square comes without it.

#include "support/GameSceneFixture.h"

#include "game/ContinueGameController.h"
#include "platform/services/RewardedVideo.h"
#include "progress/DiamondsModel.h"
#include "square/ShieldShimmer.h"
#include "square/SquareSprite.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class ShieldShimmerTest : public test::GameSceneFixture {
public:
    // The switch for rewarded video belongs to the process, so it is put back here for the tests
    // that follow.
    void TearDown() override {
        RewardedVideo::setEnabled(true);
        GameSceneFixture::TearDown();
    }
    // Null while there is no square or no sprite. It is looked up on every call, because a pointer
    // kept from before the fall might not belong to the revived square.
    ShieldShimmer* shimmer() {
        SquareSprite* body = gc->parts.square ? gc->parts.square->squareSprite.get() : nullptr;
        return body ? body->shieldShimmer.get() : nullptr;
    }
};

TEST_F(ShieldShimmerTest, APaidContinueShimmersInAFewPulsesForAboutASecond) {
    startRun();
    ASSERT_NE(shimmer(), nullptr);
    EXPECT_FALSE(shimmer()->isPlaying()) << "a new run's square";
    climb(12);
    findService<DiamondsModel>()->setDiamonds(1000);
    RewardedVideo::setEnabled(false);
    fallIntoAGap();
    game->step(90);
    auto* offer = findService<ContinueGameController>();
    ASSERT_TRUE(offer && offer->isShown());
    offer->continueGameForDiamonds();
    int frames = 0;
    // The shimmer may start some frames after the purchase; the wait ends after 120.
    while (frames < 120 && !(shimmer() && shimmer()->isPlaying())) {
        game->step(1);
        frames++;
    }
    ASSERT_TRUE(shimmer() && shimmer()->isPlaying()) << "the revived square shimmers";

    int pulses = 0, shown = 0;
    float before = 0;
    bool rising = true;
    while (shimmer()->isPlaying() && shown < 300) {
        float now = shimmer()->strength();
        // A pulse is counted on the first fall after a rise. Strengths 0, 0.5, 1, 0.6, 0.2, 0.7,
        // 0.3 give two, at 0.6 and 0.3; the steps in between only continue a slope.
        if (rising && now < before) pulses++;  // a peak just passed
        rising = now >= before;
        before = now;
        game->step(1);
        shown++;
    }
    EXPECT_GE(pulses, 2);
    EXPECT_LE(pulses, 5);
    EXPECT_GE(shown, 45);
    EXPECT_LE(shown, 90) << "about a second at 60 frames a second";
    EXPECT_FALSE(gc->isGameOver());
}

}  // namespace
}  // namespace zv
