// The achievements in a headless run of the real game scene: what the end of a run moves (the play
// count, the distance achievements, the Hard unlock's progress) and the broken helmet the run reports.

#include "support/GameSceneFixture.h"

#include "achievements/Achievements.h"
#include "game/GameController.h"
#include "platform/core/ScreenJournal.h"
#include "progress/Prefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "scoring/ScoreModel.h"
#include "screens/NormalStatsController.h"
#include "skills/SkillsModel.h"
#include "social/SocialManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zv {
namespace {

using T = AchievementEventType;
using AchievementsInPlayTest = test::GameSceneFixture;

TEST_F(AchievementsInPlayTest, TheEndOfARunMovesTheAchievementsItReached) {
    auto* social = findService<SocialManager>();
    ASSERT_NE(social, nullptr);
    ASSERT_NE(findService<Achievements>(), nullptr);
    const auto& distances = social->achievementsFactory().byCategory(T::BEAT_X_DISTANCE_IN_ADVENTURE);
    ASSERT_FALSE(distances.empty());
    const int32_t nearest = (*std::min_element(distances.begin(), distances.end(), [](auto* a, auto* b) {
                                return a->value < b->value;
                            }))->value;

    startRun(GameModel::GameMode::Normal);
    EXPECT_EQ(social->achievementsHelper()->getCurrentValueByType(T::PLAY_ADVENTURE_X_TIMES), 1) << "the run's start";
    climb(nearest);
    const int32_t score = gc->parts.scoreModel->getScore();
    ASSERT_GE(score, nearest);
    ScreenJournal::reset();
    fallIntoAGap();
    game->step(10 * 60);  // the continue offer runs out, then the results
    const auto& screens = ScreenJournal::entries();
    ASSERT_TRUE(std::any_of(screens.begin(), screens.end(), [](const auto& e) { return e.name == "results" && e.shown; }));

    const int32_t best = Prefs::loadHighscore(static_cast<int32_t>(GameModel::GameMode::Normal));
    for (const AchievementModel* m : distances)
        EXPECT_EQ(social->standingOf(*m).done, m->value <= best) << m->id << " at a best of " << best;
    EXPECT_EQ(Prefs::loadAchievementProgress(static_cast<int32_t>(T::PLAY_ADVENTURE_X_TIMES)), 1);
    AchievementHardMode& hard = findService<Achievements>()->getHardModeAchievement();
    EXPECT_EQ(Prefs::loadUnlockHardModeProgres(), best) << "a score of " << best << " in one run";
    EXPECT_EQ(Prefs::loadShowUnlockHardMode(), best >= hard.targetScore);

    // Back to the title reloads the scene: the same gateway serves the next run, which its rules hear.
    game->scene().findRoot("ResultsPopup")->getComponent<NormalStatsController>()->backToMenu();
    game->step(2 * 60);
    gc = findService<GameController>();
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(findService<SocialManager>(), social);
    startRun(GameModel::GameMode::Normal);
    EXPECT_EQ(social->achievementsHelper()->getCurrentValueByType(T::PLAY_ADVENTURE_X_TIMES), 2);
}

TEST_F(AchievementsInPlayTest, AHelmetThatBreaksCountsOnce) {
    auto* social = findService<SocialManager>();
    ASSERT_NE(social, nullptr);
    const int32_t durability = SkillsModel::shieldDurability;
    struct Case {
        int32_t left;  // strengths after the hit
        int32_t broken;
    };
    const Case cases[] = {{1, 0}, {0, 1}, {2, 1}, {0, 2}};
    startRun(GameModel::GameMode::Normal);
    for (const Case& c : cases) {
        SkillsModel::shieldDurability = c.left;
        gc->helmetHit();
        EXPECT_EQ(social->achievementsHelper()->getCurrentValueByType(T::HELMET_DESTROYED_X_TIMES), c.broken)
            << c.left << " left";
    }
    SkillsModel::shieldDurability = durability;
}

}  // namespace
}  // namespace zv
