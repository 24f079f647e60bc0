// The reminders question in the real game scene, headless: every way of answering it, and that it is
// asked once.

#include "support/HeadlessGame.h"

#include "notifications/LocalNotificationsManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"
#include "screens/LocalNotificationsDialog.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zv {
namespace {

TEST(LocalNotificationsDialogTest, EveryAnswerIsStoredAndTheQuestionIsAskedOnce) {
    using S = LocalNotificationsManager::NotificationsState;
    struct Case {
        const char* what;
        const char* script;  // the question opens at frame 1
        S answer;
    };
    const Case cases[] = {
        {"a tap on yes", "20 tap notifications_yes\n", S::Enabled},
        {"a tap on no", "20 tap notifications_no\n", S::Disabled},
        {"the back key", "20 back\n", S::Disabled},
        {"the gamepad's B", "20 pad b\n", S::Disabled},
        // The first key shows where the focus is: on no, the answer that turns nothing on.
        {"Enter on the focused no", "20 key Tab\n25 key Up\n30 key Return\n", S::Disabled},
        {"up to yes, then Enter", "20 key Up\n30 key Return\n", S::Enabled},
    };
    for (const Case& c : cases) {
        test::TempDir scriptDir;
        std::ofstream(scriptDir.file("in.txt")) << c.script;
        GameModel::gameMode = GameModel::GameMode::Undefined;
        test::HeadlessGame game("game", 3, [&](EngineConfig& e) { e.inputFile = scriptDir.file("in.txt"); });
        ASSERT_TRUE(game.ok()) << c.what;
        game.step(1);
        GameObject* o = game.scene().findRoot("NotificationsDialog");
        ASSERT_NE(o, nullptr);
        auto* dialog = o->getComponent<LocalNotificationsDialog>();
        auto* manager = game.scene().services().find<LocalNotificationsManager>();
        ASSERT_NE(dialog, nullptr);
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(manager->isUnasked()) << c.what << ": a fresh player";

        ASSERT_TRUE(dialog->offerIfUnasked()) << c.what;
        game.step(40);
        EXPECT_FALSE(dialog->isShown()) << c.what;
        EXPECT_EQ(manager->notificationsState, c.answer) << c.what;
        EXPECT_EQ(Prefs::loadLocalNotificationsState(), static_cast<int32_t>(c.answer)) << c.what << ": stored";
        EXPECT_FALSE(dialog->offerIfUnasked()) << c.what << ": never asked again";
    }
}

}  // namespace
}  // namespace zv
