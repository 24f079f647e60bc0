// The two mode unlocks on the real store: Hard by a score in one run, Time Attack by reaching its line
// fast enough; what each keeps as progress, the pending flag the main menu takes (set once), and a
// finished rule hearing nothing.

#include "achievements/AchievementHardMode.h"
#include "achievements/AchievementTimeAttack.h"
#include "achievements/EndGameAchievementEvent.h"
#include "achievements/NewLineEvent.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

class ModeUnlocksTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::store().openInMemory(); }
    static EndGameEvent runEnding(int32_t score) {
        EndGameEvent e;
        e.gameModeName = "normal";
        e.data["score"] = score;
        return e;
    }
};

TEST_F(ModeUnlocksTest, HardUnlocksByAScoreInOneRun) {
    struct Step {
        int32_t score;
        bool feat;
        int32_t progress;  // stored after the run
        bool pending;
    };
    // A target of 100: the best score short of it is kept; reaching it leaves the unlock pending, once.
    const Step steps[] = {
        {80, false, 80, false}, {99, false, 99, false}, {60, false, 99, false},
        {100, true, 100, true}, {130, false, 100, true},
    };
    AchievementHardMode rule(100);
    for (const Step& s : steps) {
        EXPECT_EQ(rule.handleEvent(EndGameAchievementEvent(runEnding(s.score))), s.feat) << "score " << s.score;
        EXPECT_EQ(Prefs::loadUnlockHardModeProgres(), s.progress) << "score " << s.score;
        EXPECT_EQ(Prefs::loadShowUnlockHardMode(), s.pending) << "score " << s.score;
    }
    EXPECT_FALSE(rule.handleEvent(NewLineEvent(150, 10))) << "lines are not its events";

    // The next scene's rule reads where this one stood; the main menu takes the flag and unlocks.
    AchievementHardMode next(100);
    EXPECT_EQ(next.progress, 100);
    EXPECT_TRUE(next.isPending());
    Prefs::saveShowUnlockHardMode(false);
    next.unlock();
    EXPECT_TRUE(AchievementHardMode(100).isFinished);
    EXPECT_FALSE(next.handleEvent(EndGameAchievementEvent(runEnding(500))));
    EXPECT_FALSE(Prefs::loadShowUnlockHardMode()) << "a finished rule sets nothing";
}

TEST_F(ModeUnlocksTest, TimeAttackUnlocksByReachingItsLineFastEnough) {
    struct Step {
        int32_t line;
        float time;
        bool feat;
        float progress;  // stored after the line
        bool pending;
    };
    // Line 50 within 40 s: the best time there is kept; other lines never count.
    const Step steps[] = {
        {50, 45.5f, false, 45.5f, false}, {50, 44.0f, false, 44.0f, false}, {50, 47.0f, false, 44.0f, false},
        {49, 10.0f, false, 44.0f, false}, {51, 10.0f, false, 44.0f, false}, {50, 39.9f, true, 39.9f, true},
        {50, 30.0f, false, 39.9f, true},
    };
    AchievementTimeAttack rule(50, 40);
    for (const Step& s : steps) {
        EXPECT_EQ(rule.handleEvent(NewLineEvent(s.line, s.time)), s.feat) << "line " << s.line << " at " << s.time;
        EXPECT_FLOAT_EQ(Prefs::loadUnlockTimeAttackProgres(), s.progress) << "line " << s.line << " at " << s.time;
        EXPECT_EQ(Prefs::loadShowUnlockTimeAttack(), s.pending) << "line " << s.line << " at " << s.time;
    }
    EXPECT_FALSE(rule.handleEvent(EndGameAchievementEvent(runEnding(500)))) << "run ends are not its events";

    Prefs::saveShowUnlockTimeAttack(false);
    rule.unlock();
    AchievementTimeAttack next(50, 40);
    EXPECT_TRUE(next.isFinished);
    EXPECT_FALSE(next.handleEvent(NewLineEvent(50, 1)));
    EXPECT_FALSE(Prefs::loadShowUnlockTimeAttack()) << "a finished rule sets nothing";
}

}  // namespace
}  // namespace zv
