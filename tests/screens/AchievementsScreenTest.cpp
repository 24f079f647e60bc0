// The achievements screen in the real game scene, headless, played through input scripts: opened from
// the title (its button or key 4), closed by every back, scrolled by the keys, the d-pad
// and a drag, and showing how far each achievement stands.

#include "support/ScriptedGameTest.h"

#include "game/GameController.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "screens/AchievementsPopup.h"
#include "screens/AchievementRow.h"
#include "menu/MainMenuController.h"
#include "social/SocialManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

class AchievementsScreenTest : public test::ScriptedGameTest {
protected:
    // Starts the game scene on the title with this input script.
    void start(const std::string& script) {
        ASSERT_NO_FATAL_FAILURE(launch(script, 5));
        Prefs::saveVisitedMainMenu(true);
        playTo(1);
        ScreenJournal::reset();
    }
    AchievementsPopup* popup() {
        return game->scene().findRoot("AchievementsPopup")->getComponent<AchievementsPopup>();
    }
};

TEST_F(AchievementsScreenTest, TheTitleOpensItAndEveryBackReturnsToTheTitle) {
    struct Case {
        const char* open;
        const char* close;
    };
    const Case cases[] = {
        {"tap achievements", "key Escape"}, {"key 4", "pad b"}, {"tap achievements", "tap back"}, {"key 4", "key Backspace"},
    };
    for (const Case& c : cases) {
        // While it is open the title's keys are the screen's: 1 starts nothing.
        start(std::string("10 ") + c.open + "\n20 key 1\n30 " + c.close + "\n40 key 1\n");
        playTo(10);
        ASSERT_TRUE(popup()->isShown()) << c.open;
        playTo(29);
        EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined) << c.open;
        playTo(31);  // a key's back answers as it is released
        EXPECT_FALSE(popup()->isShown()) << c.close;
        EXPECT_EQ(journal(), (std::vector<std::string>{"achievements+", "achievements-"})) << c.close;
        EXPECT_FALSE(findService<GameController>()->isExitPromptShown()) << c.close << " answers the screen only";
        playTo(40);
        EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Normal) << c.close << ": the title answers again";
        TearDown();
    }
}

TEST_F(AchievementsScreenTest, ItListsEveryAchievementWithHowFarItStands) {
    start("10 tap achievements\n");
    auto* social = findService<SocialManager>();
    ASSERT_NE(social, nullptr);
    // Seven diamonds counted before: the first incremental diamond achievement shows them.
    for (int k = 0; k < 7; k++) social->updateAchievements(AchievementEventType::COLLECT_X_DIAMONDS, true, 1);
    const AchievementModel* counted = nullptr;
    for (const AchievementModel* m : social->achievementsFactory().byCategory(AchievementEventType::COLLECT_X_DIAMONDS))
        if (m->incremental && m->value > 7 && !counted) counted = m;
    ASSERT_NE(counted, nullptr);
    social->updateAchievements(AchievementEventType::PLAY_ADVENTURE_X_TIMES, true, 1);
    playTo(12);
    const auto& models = social->achievementsFactory().achievements();
    ASSERT_EQ(popup()->rows().size(), models.size());
    auto count = element("achievements_count");
    ASSERT_TRUE(count);
    EXPECT_NE(count->text.find("1"), std::string::npos) << count->text;
    EXPECT_NE(count->text.find(std::to_string(models.size())), std::string::npos) << count->text;
    auto first = element("achievement_" + models.front().id + "_progress");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, models.front().incremental ? "1 / " + std::to_string(models.front().value) : "DONE")
        << "the first of the list is the first play";

    // A row further down shows its count once the list is scrolled to it.
    size_t at = 0;
    while (at < models.size() && models[at].id != counted->id) at++;
    ASSERT_LT(at, popup()->rows().size());
    popup()->list->reveal(popup()->rows()[at]->gameObject().getComponent<UiRect>()->rect());
    playTo(14);
    auto row = element("achievement_" + counted->id + "_progress");
    ASSERT_TRUE(row) << counted->id;
    EXPECT_EQ(row->text, "7 / " + std::to_string(counted->value));
}

TEST_F(AchievementsScreenTest, TheKeysTheDPadAndADragScrollTheList) {
    struct Case {
        const char* what;
        std::string script;  // after the screen opened at frame 10, from frame 12
        bool focusMoves;
    };
    std::string downs, pads;
    for (int k = 0; k < 9; k++) downs += std::to_string(12 + 2 * k) + " key Down\n";
    for (int k = 0; k < 9; k++) pads += std::to_string(12 + 2 * k) + " pad down\n";
    // The list's middle is at about (270, 485) on the 540x960 playfield.
    std::string drag = "12 down 270 700\n";
    for (int y = 680; y >= 300; y -= 20) drag += std::to_string(13 + (680 - y) / 20) + " move 270 " + std::to_string(y) + "\n";
    drag += "40 up 270 300\n";
    const Case cases[] = {{"nine Downs", downs, true}, {"nine d-pad downs", pads, true}, {"a drag up", drag, false}};
    for (const Case& c : cases) {
        start("10 tap achievements\n" + c.script);
        playTo(60);
        UiScrollView* list = popup()->list.get();
        ASSERT_NE(list, nullptr);
        EXPECT_GT(list->scrollOffset(), 0) << c.what;
        if (c.focusMoves) {
            // From the first row nine rows down, and that row is in view, whole, with its focus outline.
            UiButton* focused = UiSystem::focused();
            ASSERT_NE(focused, nullptr) << c.what;
            auto list_ = element("achievements_list");
            ASSERT_TRUE(list_);
            const Gui::Rect r = focused->gameObject().getComponent<UiRect>()->rect();
            const float outline = focused->focusWidth * 1.5f;
            EXPECT_GE(r.y - outline, list_->rect.y - 0.5f) << c.what;
            EXPECT_LE(r.y + r.h + outline, list_->rect.y + list_->rect.h + 0.5f) << c.what;
            EXPECT_EQ(focused->gameObject().getComponent<AchievementRow>(), popup()->rows()[9].get()) << c.what;
        }
        TearDown();
    }
}

}  // namespace
}  // namespace zv
