// The missions' lessons in the real game scene, headless: a new player with the first mission done is
// shown the title's missions button, then the missions screen's first claim button, then (the skills
// lessons behind them) the play button; each is stored as done. Skipped while the scene has no missions
// screen.

#include "support/ScriptedGameTest.h"

#include "notices/Notifications.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiCanvas.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "run/GameModel.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

class MissionsTutorialTest : public test::ScriptedGameTest {
protected:
    void TearDown() override {
        ScriptedGameTest::TearDown();
        missions.reset();
        notices.reset();
    }
    std::unique_ptr<Notifications> notices;
    std::unique_ptr<MissionManager> missions;
};

TEST_F(MissionsTutorialTest, TheFirstMissionDoneLeadsToTheMissionsScreenAndItsClaimThenToPlay) {
    ASSERT_NO_FATAL_FAILURE(launch("60 tap missions\n"
                                   "160 tap claim_1\n"
                                   "260 key Escape\n"
                                   "360 tap normal\n",
                                   3));
    notices = std::make_unique<Notifications>();
    missions = std::make_unique<MissionManager>();
    Prefs::saveVisitedMainMenu(true);
    // The skills lessons are behind this player (a helmet bought); the first mission is one run.
    Prefs::saveTutorialStepState(TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, false);
    Prefs::saveTutorialStepState(TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON, false);
    missions->updateCurrentMissions(MissionType::PLAY_ADVENTURE_X_TIMES, 1);
    ASSERT_GE(missions->missionToClaimCount(), 1);

    playTo(49);
    auto* tutorial = findService<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON);
    playTo(149);
    EXPECT_TRUE(ScreenJournal::isShown("missions"));
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON);
    playTo(349);
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON);
    playTo(409);
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Normal);
    for (const char* id : {TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON,
                           TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON})
        EXPECT_FALSE(Prefs::loadTutorialStepState(id)) << id;
    EXPECT_EQ(journal({"tutorial", "missions"}), (std::vector<std::string>{"tutorial+", "tutorial-", "missions+", "tutorial+", "tutorial-",
                                               "missions-", "tutorial+", "tutorial-"}));
}

}  // namespace
}  // namespace zv
