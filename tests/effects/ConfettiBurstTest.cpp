// The interface confetti: every piece thrown is kept while it has life in it and gone by the end of
// that life, whatever the frame rate; a burst without colours throws nothing.

#include "effects/ConfettiBurst.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(ConfettiBurstTest, PiecesLiveTheirLifeAndGoAtAnyFrameRate) {
    struct Case {
        const char* what;
        float dt;
    };
    const Case cases[] = {{"60 frames a second", 1.0f / 60}, {"a slow machine", 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConfettiBurst confetti;
        confetti.burst({500, 1000}, 30, 1300, 70, {Color{1, 0, 0, 1}, Color{0, 1, 0, 1}});
        confetti.sparkle({500, 1000}, 10, 900, Color{1, 1, 1, 1});
        confetti.burst({500, 1000}, 5, 1300, 70, {});  // no colours: nothing to throw
        EXPECT_EQ(confetti.size(), 40u);
        float t = 0;
        while (!confetti.empty() && t < 5) {
            confetti.update(c.dt);
            t += c.dt;
        }
        EXPECT_TRUE(confetti.empty());
        EXPECT_LE(t, 1.3f + c.dt) << "the longest life is 1.3 s";
    }
    // A frame's step and drawing keep every piece that still has life in it.
    ConfettiBurst fresh;
    fresh.burst({0, 0}, 20, 1300, 30, {Color{1, 1, 1, 1}});
    fresh.update(1.0f / 60);
    fresh.draw(0);
    EXPECT_EQ(fresh.size(), 20u);
}

}  // namespace
}  // namespace zv
