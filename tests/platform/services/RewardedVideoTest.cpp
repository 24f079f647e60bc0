// The video stand-in covers the screen: while it shows, the frame's presses are its own, so the back key
// or tap that closes it never reaches the game underneath.

#include "support/HeadlessGame.h"

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/RewardedVideo.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zv {
namespace {

class BackCounter : public Component {
public:
    const char* typeName() const override { return "BackCounter"; }
    void update() override { backs += Input::backReleased() ? 1 : 0; }
    int backs = 0;
};

TEST(RewardedVideoTest, PressesWhileTheVideoShowsNeverReachTheGame) {
    test::TempDir dir;
    // The video is shown at frame 200 (the stand-in is ready two seconds after start).
    std::ofstream(dir.file("in.txt")) << "100 back\n210 back\n220 video close\n230 back\n";
    test::HeadlessGame game("demo", 1, [&](EngineConfig& c) { c.inputFile = dir.file("in.txt"); });
    ASSERT_TRUE(game.ok());
    RewardedVideo::setEnabled(true);
    auto* counter = game.scene().createObject("counter")->addComponent<BackCounter>();
    game.step(150);
    EXPECT_EQ(counter->backs, 1) << "a press with no video reaches the game";
    game.step(50);
    ASSERT_TRUE(RewardedVideo::isReady());
    ASSERT_TRUE(RewardedVideo::show([] {}, [] {}));
    game.step(15);
    EXPECT_TRUE(RewardedVideo::isShowing());
    EXPECT_EQ(counter->backs, 1) << "the press during the video was the video's";
    game.step(20);
    EXPECT_FALSE(RewardedVideo::isShowing());
    EXPECT_EQ(counter->backs, 2) << "after the video, presses reach the game again";
}

}  // namespace
}  // namespace zv
