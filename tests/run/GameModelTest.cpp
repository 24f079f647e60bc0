// The track's vocabulary: formats, geometry, levels by line, and the shuffle.

#include "platform/core/Random.h"
#include "game/GameController.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

namespace zv {
namespace {

// Checks GameModel's static helpers and the Track geometry directly, mostly through tables of
// inputs and expected results. No scene or store is needed; the shuffle depends on the global
// Random, which its test seeds first.
TEST(GameModelTest, TimerFormats) {
    // Hundredths are cut off after rounding to milliseconds: 59.999 shows .99, while 59.9996
    // becomes 60000 ms and so a full minute. The short form drops the minutes when they are zero,
    // and a time of 0 is a dash.
    struct Case {
        double seconds;
        const char* full;
        const char* shortForm;
    } cases[] = {
        {0.0, "-", "-"},
        {75.5, "01:15.50", "01:15.50"},
        {59.999, "00:59.99", "59.99"},
        {59.9996, "01:00.00", "01:00.00"},  // rounded to the millisecond first
        {15.5, "00:15.50", "15.50"},
        {9.05, "00:09.05", "09.05"},
        {3661.0, "61:01.00", "61:01.00"},  // an hour or more is never written as seconds alone
        {3600.25, "60:00.25", "60:00.25"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(GameModel::formatTimer(c.seconds), c.full) << c.seconds;
        EXPECT_EQ(GameModel::formatTimerShort(c.seconds), c.shortForm) << c.seconds;
    }
}

TEST(GameModelTest, NamesAndColours) {
    // Alpha is left out of the text; 128/255 comes back as exactly 80 in hex.
    EXPECT_EQ(GameModel::colorToHex(Color(1.0f, 128 / 255.0f, 0.0f, 0.3f)), "#FF8000");
    struct Case {
        GameModel::GameMode mode;
        const char* name;
    } cases[] = {{GameModel::GameMode::Undefined, "undefined"},
                 {GameModel::GameMode::Normal, "normal"},
                 {GameModel::GameMode::TimeAttack, "time_attack"},
                 {GameModel::GameMode::Hard, "hard"}};
    for (auto& c : cases) {
        EXPECT_EQ(GameModel::getGameModeName(c.mode), c.name);
        // Undefined has a name, but reading that name back is not checked.
        if (c.mode != GameModel::GameMode::Undefined) {
            EXPECT_EQ(GameModel::modeFromName(c.name), c.mode);
        }
    }
    EXPECT_GT(GameModel::getCurrentTimestamp(), 1700000000);
}

TEST(GameModelTest, ShuffleKeepsEveryElement) {
    // With a fixed seed the order is the same each run, so the check that it changed does not hang
    // on luck.
    Random::seed(3);
    std::vector<int> v(50);
    std::iota(v.begin(), v.end(), 0);
    GameModel::shuffleArray(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 0; k < 50; k++) EXPECT_EQ(sorted[static_cast<size_t>(k)], k);
    EXPECT_NE(v, sorted);
    // One element or none leaves nothing to swap, and both must pass through unharmed.
    std::vector<int> one{7}, none;
    GameModel::shuffleArray(one);
    GameModel::shuffleArray(none);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(GameModelTest, TrackGeometry) {
    struct Case {
        int line, slot;
        float x;
    } cases[] = {{0, 1, 0}, {0, 0, -6}, {0, 3, 12}, {1, 1, -3}, {1, 2, 3}, {1, 0, -9}, {2, 0, -6}};
    for (auto& c : cases) EXPECT_FLOAT_EQ(Track::getBrickX(c.line, c.slot), c.x);
    EXPECT_FLOAT_EQ(Track::getBrickY(5), 20.0f);
    EXPECT_EQ(Track::getBrickVector(3, 2, -1), (Vec3{3, 12, -1}));
}

}  // namespace
}  // namespace zv
