// The wait after a death is heard: the continue offer's countdown ticks once a second and a cue says
// when the offer has run out.

#include "support/GameSceneFixture.h"

#include "audio/SoundObserver.h"
#include "game/ContinueGameController.h"
#include "platform/services/App.h"
#include "platform/services/RewardedVideo.h"
#include "support/HeardSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zv {
namespace {

using Heard = test::HeardSounds;

class ContinueSoundsTest : public test::GameSceneFixture {
public:
    ContinueSoundsTest() { seed = 21; }
    void TearDown() override {
        App::services().remove<SoundObserver>(heard);
        RewardedVideo::setEnabled(true);
        GameSceneFixture::TearDown();
    }
    Heard heard;
};

TEST_F(ContinueSoundsTest, TheCountdownTicksEachSecondAndEndsWithACue) {
    startRun();
    climb(14);
    RewardedVideo::setEnabled(false);
    fallIntoAGap();
    game->step(90);  // the game-over sequence's half second, then the offer's moment
    ContinueGameController* offer = findService<ContinueGameController>();
    ASSERT_TRUE(offer && offer->isShown());
    App::services().add<SoundObserver>(heard, {}, Services::Lifetime::Session);
    game->step(60 * (offer->countdownValue + 1));
    EXPECT_FALSE(offer->isShown());
    EXPECT_EQ(heard.count("countdown_tick"), offer->countdownValue - 1) << "one as each second goes, the last one the cue";
    EXPECT_EQ(heard.count("continue_end"), 1);
}

}  // namespace
}  // namespace zv
