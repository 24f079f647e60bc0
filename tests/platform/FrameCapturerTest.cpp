// Pictures of the frame (App::captureFrame) in a headless run of the real game scene: the playfield
// without the bars, with or without the interface, and a run that goes on as it would have.

#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include "platform/render/Screen.h"
#include "platform/services/App.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

struct SizeCase {
    int width, height;        // the run's --size
    int pictureW, pictureH;   // its playfield
};

class FrameCapturerTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FrameCapturerTest, APictureIsThePlayfieldOfTheFrameAskedInWithOrWithoutTheInterface) {
    const SizeCase& c = GetParam();
    test::HeadlessGame game("game", 1, [&](EngineConfig& e) {
        e.width = c.width;
        e.height = c.height;
    });
    ASSERT_TRUE(game.ok());
    game.step(3);
    const int screenW = Screen::width(), screenH = Screen::height();
    auto world = App::captureFrame(CaptureContent::World);
    auto everything = App::captureFrame(CaptureContent::Everything);
    auto dropped = App::captureFrame(CaptureContent::World);
    dropped.reset();
    EXPECT_FALSE(world->isDone()) << "drawn at the end of the frame";
    game.step(1);
    for (const auto* shot : {world.get(), everything.get()}) {
        ASSERT_TRUE(shot->isDone());
        ASSERT_FALSE(shot->failed());
        EXPECT_EQ(shot->picture().width(), c.pictureW);
        EXPECT_EQ(shot->picture().height(), c.pictureH);
    }
    EXPECT_EQ(Screen::width(), screenW) << "the game's view of the screen is left as it was";
    EXPECT_EQ(Screen::height(), screenH);
    // The title's buttons are interface: in one picture, not in the other.
    int differing = 0;
    const Picture& w = world->picture();
    const Picture& e = everything->picture();
    for (int y = 0; y < w.height(); y += 4)
        for (int x = 0; x < w.width(); x += 4) differing += w.pixel(x, y) != e.pixel(x, y);
    EXPECT_GT(differing, w.width() * w.height() / 16 / 50);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FrameCapturerTest,
                         ::testing::Values(SizeCase{540, 960, 540, 960}, SizeCase{1920, 1080, 608, 1080}));

TEST(FrameCapturerWithoutEngine, ACaptureWithNoEngineToDrawItFailsAtOnce) {
    test::LogCapture log;
    auto shot = App::captureFrame();
    EXPECT_TRUE(shot->isDone());
    EXPECT_TRUE(shot->failed());
    EXPECT_TRUE(log.has(Log::Level::Warn, {"no engine to draw it"}));
}

}  // namespace
}  // namespace zv
