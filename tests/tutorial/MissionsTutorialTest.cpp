// The missions' lessons in the real game scene, headless: a new player with the first mission done is
// shown the title's missions button, then the missions screen's first claim button, then (the skills
// lessons behind them) the play button; each is stored as done. Skipped while the scene has no missions
// screen.

#include "support/HeadlessGame.h"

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

class MissionsTutorialTest : public ::testing::Test {
protected:
    void TearDown() override {
        game.reset();
        missions.reset();
        notices.reset();
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    test::TempDir scriptDir;
    std::unique_ptr<test::HeadlessGame> game;
    std::unique_ptr<Notifications> notices;
    std::unique_ptr<MissionManager> missions;
};

TEST_F(MissionsTutorialTest, TheFirstMissionDoneLeadsToTheMissionsScreenAndItsClaimThenToPlay) {
    GameModel::gameMode = GameModel::GameMode::Undefined;
    std::ofstream(scriptDir.file("in.txt")) << "60 tap missions\n"
                                               "160 tap claim_1\n"
                                               "260 key Escape\n"
                                               "360 tap normal\n";
    game = std::make_unique<test::HeadlessGame>("game", 3,
                                                [&](EngineConfig& c) { c.inputFile = scriptDir.file("in.txt"); });
    ASSERT_TRUE(game->ok());
    notices = std::make_unique<Notifications>();
    missions = std::make_unique<MissionManager>();
    Prefs::saveVisitedMainMenu(true);
    // The skills lessons are behind this player (a helmet bought); the first mission is one run.
    Prefs::saveTutorialStepState(TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, false);
    Prefs::saveTutorialStepState(TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON, false);
    missions->updateCurrentMissions(MissionType::PLAY_ADVENTURE_X_TIMES, 1);
    ASSERT_GE(missions->missionToClaimCount(), 1);

    game->step(50);
    auto* tutorial = findService<TutorialManager>();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON);
    game->step(100);  // to frame 149
    EXPECT_TRUE(ScreenJournal::isShown("missions"));
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON);
    game->step(200);  // to frame 349
    EXPECT_EQ(tutorial->currentStepId(), TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON);
    game->step(60);
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Normal);
    for (const char* id : {TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON,
                           TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON})
        EXPECT_FALSE(Prefs::loadTutorialStepState(id)) << id;
    std::vector<std::string> shown;
    for (const auto& e : ScreenJournal::entries())
        if (e.name == "tutorial" || e.name == "missions") shown.push_back(e.name + (e.shown ? "+" : "-"));
    EXPECT_EQ(shown, (std::vector<std::string>{"tutorial+", "tutorial-", "missions+", "tutorial+", "tutorial-",
                                               "missions-", "tutorial+", "tutorial-"}));
}

}  // namespace
}  // namespace zv
