// The server's bounds on posted values hold against the game itself: its content, its constants, and
// a real run climbing as fast as the square can.

#include "Board.h"
#include "ScoreRules.h"

#include "game/RunBookkeeping.h"
#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "run/DevSwitches.h"
#include "scoring/ScoreModel.h"
#include "support/GameSceneFixture.h"

#include <gtest/gtest.h>

namespace zv::server {
namespace {

TEST(ScoreRulesTest, TheBoundsAreNoStricterThanTheGamesContentAndConstants) {
    for (const char* clip : {"animations/square_jump_left.json", "animations/square_jump_right.json"}) {
        auto json = loadJsonFile(Assets::path(clip));
        ASSERT_TRUE(json) << clip;
        EXPECT_GE((*json)["duration"].get<double>(), ScoreRules::JUMP_SECONDS) << clip;
    }
    auto skills = loadJsonFile(Assets::path("content/skills.json"));
    ASSERT_TRUE(skills);
    for (const Json& level : (*skills)["boost"]["levels"]) EXPECT_LE(level["value"].get<int64_t>(), ScoreRules::BOOST_MAX_LINES);
    EXPECT_EQ(ScoreRules::TIME_ATTACK_FIRST_BOARD_LINE, RunBookkeeping::TIME_ATTACK_FIRST_BOARD_LINE);
    EXPECT_EQ(ScoreRules::TIME_ATTACK_SECOND_BOARD_LINE, RunBookkeeping::TIME_ATTACK_SECOND_BOARD_LINE);
}

class ScoreRulesPlayTest : public zv::test::GameSceneFixture {
protected:
    void SetUp() override {
        DevSwitches::god = true;  // hazards do not end the climb
        GameSceneFixture::SetUp();
    }
    void TearDown() override {
        GameSceneFixture::TearDown();
        DevSwitches::god = false;
    }
    // Climbs to `lines` as fast as the square can; the run timer when the line was reached, in ms.
    int64_t climbTo(int lines) {
        while (gc->getCurrentLine() < lines && !gc->isGameOver()) {
            land();
            moveAlongPath();
        }
        return static_cast<int64_t>(gc->getRunTimer() * 1000.0);
    }
};

TEST_F(ScoreRulesPlayTest, TheFastestTimeAttackClimbIsAPlausibleTime) {
    startRun(GameModel::GameMode::TimeAttack);
    int64_t at50 = climbTo(50);
    ASSERT_EQ(gc->getCurrentLine(), 50);
    const Board& board50 = *Board::find("time_attack_50");
    EXPECT_FALSE(ScoreRules::problem(board50, at50, std::nullopt)) << at50 << " ms";
    // The bound is close: within a fifth of what the square needs.
    EXPECT_GT(ScoreRules::fastestTime(board50, 50), at50 * 4 / 5);
}

TEST_F(ScoreRulesPlayTest, TheFastestHardClimbIsAPlausibleScore) {
    startRun(GameModel::GameMode::Hard);
    int64_t runMs = climbTo(60);
    ASSERT_EQ(gc->getCurrentLine(), 60);
    int32_t score = gc->parts.scoreModel->getScore();
    EXPECT_EQ(score, 60);
    EXPECT_FALSE(ScoreRules::problem(*Board::find("hard"), score, runMs)) << score << " in " << runMs << " ms";
    EXPECT_LT(ScoreRules::mostPoints(*Board::find("hard"), runMs), score * 5 / 4);
}

}  // namespace
}  // namespace zv::server
