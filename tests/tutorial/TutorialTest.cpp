// The tutorial in the real game scene, headless, played through input scripts from the title: the menu's
// and the skills screen's lessons in the order a new player meets them, each stored as done once its
// button is pressed and never shown again; the guided buttons answer only to their own lesson; a lifted
// button goes back exactly where it was; a lesson whose button is missing waits.

#include "support/ScriptedGameTest.h"
#include "support/LogCapture.h"

#include "notices/Notifications.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "progression/MissionManager.h"
#include "run/GameModel.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zv {
namespace {

constexpr int32_t TUTORIAL_HELMET_PRICE = 150;  // the helmet's first level (content/skills.json)

class TutorialTest : public test::ScriptedGameTest {
protected:
    // The title with this script; plant changes the store before the first frame.
    void start(const std::string& script, const std::function<void()>& plant = {}) {
        ASSERT_NO_FATAL_FAILURE(launch(script, 3));
        notices = std::make_unique<Notifications>();
        missions = std::make_unique<MissionManager>();
        Prefs::saveVisitedMainMenu(true);
        if (plant) plant();
    }
    void TearDown() override {
        ScriptedGameTest::TearDown();
        missions.reset();
        notices.reset();
    }
    TutorialManager* tutorial() { return findService<TutorialManager>(); }
    static bool drawnOn(const std::string& name, const std::string& screen) {
        const std::optional<UiElement> e = element(name);
        return e && e->screen == screen;
    }

    std::unique_ptr<Notifications> notices;
    std::unique_ptr<MissionManager> missions;
};

TEST_F(TutorialTest, ANewPlayerMeetsTheLessonsInOrderAndEachIsStoredAsDone) {
    // The missions' lessons come with the missions screen: here they are behind the player already.
    start("60 tap skills\n"
          "120 tap upgrade_shield\n"
          "140 key Escape\n"
          "200 tap normal\n",
          [] {
              Prefs::saveDiamonds(TUTORIAL_HELMET_PRICE);
              Prefs::saveTutorialStepState(TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON, false);
          });
    playTo(50);
    ASSERT_NE(tutorial(), nullptr);
    EXPECT_EQ(tutorial()->currentStepId(), TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL);
    EXPECT_TRUE(drawnOn("skills", "tutorial")) << "the skills button is lifted above the darkening";
    playTo(110);
    EXPECT_EQ(tutorial()->currentStepId(), TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON);
    EXPECT_TRUE(drawnOn("upgrade_shield", "tutorial"));
    playTo(190);
    EXPECT_EQ(tutorial()->currentStepId(), TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON);
    playTo(260);
    EXPECT_EQ(journal({"tutorial", "skills", "main_menu"}),
              (std::vector<std::string>{"main_menu+", "tutorial+", "tutorial-", "main_menu-", "skills+", "tutorial+",
                                        "tutorial-", "skills-", "main_menu+", "tutorial+", "tutorial-", "main_menu-"}));
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Normal) << "the play lesson's button starts a Normal run";
    EXPECT_EQ(Prefs::loadSkillLevel("shield"), 1);
    for (const char* id : {TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON,
                           TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON})
        EXPECT_FALSE(Prefs::loadTutorialStepState(id)) << id;
}

TEST_F(TutorialTest, TheTitleShowsTheLessonItsStoreCallsForAndNoDismissedOne) {
    struct Case {
        const char* what;
        int32_t diamonds;
        int32_t helmetLevel;
        std::vector<const char*> done;
        std::string shown;  // the lesson on screen once the title is in, "" for none
    };
    const std::string skill = TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL;
    const std::string play = TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON;
    const char* missionStep = TutorialManager::TUTORIAL_SHOW_MISSION_BUTTON;
    const Case cases[] = {
        {"the helmet affordable", TUTORIAL_HELMET_PRICE, 0, {}, skill},
        {"one diamond short", TUTORIAL_HELMET_PRICE - 1, 0, {}, ""},
        {"the skills lesson dismissed before", 5000, 0, {TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL}, ""},
        {"a helmet owned: no skills lesson, so no play lesson either", 5000, 1, {missionStep}, ""},
        {"both menu lessons done", 0, 0, {missionStep, TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL}, play},
        {"every lesson done", 5000, 0,
         {missionStep, TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL, TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start("", [&] {
            Prefs::saveDiamonds(c.diamonds);
            Prefs::saveSkillLevel("shield", c.helmetLevel);
            for (const char* id : c.done) Prefs::saveTutorialStepState(id, false);
        });
        playTo(90);
        ASSERT_NE(tutorial(), nullptr);
        EXPECT_EQ(tutorial()->currentStepId(), c.shown);
        EXPECT_EQ(ScreenJournal::isShown("tutorial"), !c.shown.empty());
        TearDown();
    }
}

TEST_F(TutorialTest, AGuidedButtonAnswersOnlyToItsOwnLesson) {
    // The skills lesson shows: the play key, the customise and achievements keys and back on the skills
    // screen do nothing until their turn; a tap on the darkened play button does not reach it. The focus
    // stays on the lifted button, and Enter presses it.
    start("50 key 1\n"
          "52 tap normal\n"
          "54 key c\n"
          "55 key 4\n"
          "56 key Down\n"
          "60 key Return\n"
          "110 key Escape\n"
          "112 pad b\n",
          [] { Prefs::saveDiamonds(TUTORIAL_HELMET_PRICE); });
    playTo(59);
    EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined);
    EXPECT_FALSE(ScreenJournal::isShown("customize"));
    EXPECT_FALSE(ScreenJournal::isShown("achievements"));
    EXPECT_EQ(tutorial()->currentStepId(), TutorialManager::TUTORIAL_SHOW_BUTTON_SKILL);
    playTo(130);
    EXPECT_TRUE(ScreenJournal::isShown("skills")) << "back waits for the upgrade lesson";
    EXPECT_EQ(tutorial()->currentStepId(), TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON);
    EXPECT_TRUE(Prefs::loadTutorialStepState(TutorialManager::TUTORIAL_SHOW_UPGRADE_SKILL_BUTTON));
}

TEST_F(TutorialTest, ALiftedButtonGoesBackToItsPlaceAmongItsSiblings) {
    start("60 tap skills\n", [] { Prefs::saveDiamonds(TUTORIAL_HELMET_PRICE); });
    playTo(10);
    GameObject* button = game->scene().findPath("MainMenu/Skills");
    ASSERT_NE(button, nullptr);
    GameObject* parent = button->parent();
    const size_t index = button->siblingIndex();
    auto* rect = button->getComponent<UiRect>();
    ASSERT_NE(rect, nullptr);
    const Vec2 anchored = rect->anchoredPosition, size = rect->sizeDelta, anchor = rect->anchorMin;
    const Gui::Rect before = rect->rect();
    playTo(50);
    EXPECT_NE(button->parent(), parent) << "lifted";
    const Gui::Rect lifted = rect->rect();
    EXPECT_NEAR(lifted.x, before.x, 0.5f);
    EXPECT_NEAR(lifted.y, before.y, 0.5f);
    EXPECT_NEAR(lifted.w, before.w, 0.5f);
    playTo(62);
    EXPECT_EQ(button->parent(), parent);
    EXPECT_EQ(button->siblingIndex(), index);
    EXPECT_EQ(rect->anchoredPosition.x, anchored.x);
    EXPECT_EQ(rect->anchoredPosition.y, anchored.y);
    EXPECT_EQ(rect->sizeDelta.x, size.x);
    EXPECT_EQ(rect->anchorMin.y, anchor.y);
}

TEST_F(TutorialTest, ALessonWhoseButtonIsMissingWaitsWithALogLine) {
    test::LogCapture log;
    start("");
    playTo(5);
    TutorialManager* t = tutorial();
    ASSERT_NE(t, nullptr);
    std::vector<std::string> ids;
    for (const TutorialStep& step : t->steps()) ids.push_back(step.tutorialId);
    EXPECT_EQ(ids, (std::vector<std::string>{"main_menu_mission", "mission_claim_button", "main_menu_skill",
                                             "skills_upgrade_button", "mission_play_button"}))
        << "the five lessons the scene authors, in the order a new player meets them";
    // Nothing on this title is named "claim_1" (the missions screen's first claim button).
    EXPECT_FALSE(t->showTutorialStep(TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON, 0));
    EXPECT_FALSE(t->showTutorialStep(TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON, 0));
    EXPECT_EQ(log.count("TutorialManager: step \"mission_claim_button\" waits: no element \"claim_1\""), 1);
    EXPECT_FALSE(t->isShow());
    EXPECT_TRUE(t->isStepActive(TutorialManager::TUTORIAL_SHOW_CLAIM_BUTTON)) << "waiting is not done";
    EXPECT_FALSE(t->isStepActive("no_such_step"));
    EXPECT_FALSE(t->tryShowTutorialStep("no_such_step", 0));
    // With nothing on screen a press's action runs at once.
    bool ran = false;
    t->hideTutorial(TutorialManager::TUTORIAL_MAIN_MENU_PLAY_BUTTON, [&] { ran = true; });
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zv
