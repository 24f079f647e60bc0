// The generator on a Track of its own, with no scene: it needs only the level table and what the run
// tells it (here nothing, or a boost), so its rules are checked without a game.

#include "platform/core/Random.h"
#include "run/GameModel.h"
#include "track/LineGenerator.h"
#include "track/Track.h"

#include <gtest/gtest.h>

#include <array>

namespace zv {
namespace {

// Each test gets a new fixture, so track and generator start empty. A fatal failure in SetUp keeps
// the test body from running, so no test goes on without levels.
class LineGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameModel::gameMode = GameModel::GameMode::Hard;  // the most spikes and hazards
        Random::seed(7);
        track.load("content/levels.json");
        ASSERT_FALSE(track.table.levels.empty());
    }
    // gameMode is static and outlives the fixture; resetting it keeps Hard from leaking into later
    // tests.
    void TearDown() override { GameModel::gameMode = GameModel::GameMode::Undefined; }

    Track track;
    // Declared after track because members are built in declaration order and the generator is
    // constructed from it.
    LineGenerator generator{track};
};

TEST_F(LineGeneratorTest, GrowsTheTrackLineByLineWithoutAScene) {
    generator.generateStartLines();
    ASSERT_EQ(track.lines.size(), 7u);
    // The start lines are 0 to 6, so 7 is the first number that counts as the next line.
    for (int32_t n = 7; n < 400; n++) generator.addNewLine(n);
    generator.addNewLine(50);  // not the next line: ignored
    ASSERT_EQ(track.lines.size(), 400u);
    for (int32_t n = 0; n < 400; n++) {
        ASSERT_EQ(track.lines[static_cast<size_t>(n)].lineNumber, n);
        bool walkable = false;
        for (int32_t s = 0; s < 4; s++) walkable = walkable || track.isHarmlessBrick(n, s);
        ASSERT_TRUE(walkable) << "line " << n;
    }
}

TEST_F(LineGeneratorTest, ABoostLandsOnTheOneBrickUnderItsX) {
    struct Case {
        float x;
        int32_t slot;
    };
    // The expected slot changes between -6 and -3, between 0 and 3, and between 6 and 9.
    for (Case c : {Case{-9, 0}, Case{-6, 0}, Case{-3, 1}, Case{0, 1}, Case{3, 2}, Case{6, 2}, Case{9, 3}}) {
        generator.generateStartLines();
        track.landingLine = 7;
        track.landingX = c.x;
        generator.addNewLine(7);
        std::array<int32_t, 4> expected{GameModel::BRICK_NONE, GameModel::BRICK_NONE, GameModel::BRICK_NONE,
                                        GameModel::BRICK_NONE};
        expected[static_cast<size_t>(c.slot)] = GameModel::BRICK_NORMAL;
        EXPECT_EQ(track.lines[7].bricks, expected) << "x " << c.x;
    }
}

TEST_F(LineGeneratorTest, LinesFlownPastInABoostHaveNoSpikesNorPickups) {
    // Only the fourth of the seven inputs is set. It answers true on each call, so every line
    // generated below counts as flown past in a boost.
    generator.setRunInputs({{}, {}, {}, [] { return true; }, {}, {}, {}});
    generator.generateStartLines();
    for (int32_t n = 7; n < 300; n++) generator.addNewLine(n);
    for (int32_t n = 7; n < 300; n++) {
        const LineConfig& line = track.lines[static_cast<size_t>(n)];
        for (int32_t s = 0; s < 4; s++) {
            int32_t b = line.bricks[static_cast<size_t>(s)];
            ASSERT_TRUE(b == GameModel::BRICK_NONE || b == GameModel::BRICK_NORMAL) << "line " << n;
            ASSERT_EQ(line.pickups[static_cast<size_t>(s)], Pickups::none) << "line " << n;
        }
    }
}

}  // namespace
}  // namespace zv
