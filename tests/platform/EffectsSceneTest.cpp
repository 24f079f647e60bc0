// The effects scene plays a sound, tweens and particles every frame and cycles pooled physics boxes:
// what it keeps alive must not grow with time.

#include "support/HeadlessGame.h"

#include "platform/audio/AudioDevice.h"
#include "platform/scene/TweenManager.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(EffectsSceneTest, LiveObjectsVoicesAndTweensStayFlat) {
    test::HeadlessGame game("effects", 9);
    ASSERT_TRUE(game.ok());
    game.step(600);
    size_t objects = game.scene().objectCount();
    size_t tweens = TweenManager::active()->runningCount();
    int voices = AudioDevice::voicesInUse();
    game.step(3000);
    EXPECT_EQ(game.scene().objectCount(), objects);
    EXPECT_LE(TweenManager::active()->runningCount(), tweens + 1);
    EXPECT_LE(AudioDevice::voicesInUse(), AudioDevice::VOICES);
    EXPECT_LE(AudioDevice::voicesInUse(), voices + 2);
}

}  // namespace
}  // namespace zv
