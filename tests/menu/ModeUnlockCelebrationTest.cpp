// The mode unlock's celebration on the real main menu, headless: the locked face stays while it
// rattles, the faces switch at its moment, and the menu answers only once both the celebration and the
// news are over, whichever ends last.

#include "support/ScriptedGameTest.h"

#include "customize/ModeUnlockController.h"
#include "menu/MainMenuController.h"
#include "menu/ModeUnlockCelebration.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"
#include "run/GameModel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace zv {
namespace {

// Launches the game scene with an unlock waiting to be shown, then samples the menu's two hard
// mode faces, the stored flags and the menu's input at chosen frames. The script taps the news
// away at one frame while the celebration runs on its own clock, so the cases cover both orders of
// ending. Each case has to call start before it uses the pointers.
class ModeUnlockCelebrationTest : public test::ScriptedGameTest {
protected:
    void start(const std::string& script) {
        ASSERT_NO_FATAL_FAILURE(launch(script, 5));
        Prefs::saveVisitedMainMenu(true);
        // Set before the first playTo, so the unlock is already pending when those frames run.
        Prefs::saveShowUnlockHardMode(true);
        playTo(1);
        menu = game->scene().findRoot("MainMenu")->getComponent<MainMenuController>();
        popup = game->scene().findRoot("ModeUnlockPopup")->getComponent<ModeUnlockController>();
        celebration = game->scene().services().find<ModeUnlockCelebration>();
        ASSERT_TRUE(menu && popup && celebration);
    }
    bool lockedShows() const { return menu->hardModeButtonLocked.get()->activeSelf(); }
    // The unlocked face is found by position, the second child of modes, so reordering those
    // children breaks this check.
    bool unlockedShows() const { return menu->modes.get()->children()[1]->activeSelf(); }

    // Borrowed from the running game and looked up again by each start; not to be used after
    // TearDown.
    MainMenuController* menu = nullptr;
    ModeUnlockController* popup = nullptr;
    ModeUnlockCelebration* celebration = nullptr;
};

TEST_F(ModeUnlockCelebrationTest, TheFacesSwitchAtItsMomentAndTheMenuAnswersWhenBothItAndTheNewsAreOver) {
    struct Case {
        const char* what;
        int okFrame;  // the news closed before or after the celebration's end (60 frames)
    };
    const Case cases[] = {{"news closed during the celebration", 40}, {"news closed after it", 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(std::to_string(c.okFrame) + " tap mode_unlock_ok\n");
        // The cast drops any part frame, so the checks keep 4 frames clear of the switch on either
        // side.
        const int switchFrame = static_cast<int>(celebration->shakeSeconds * 60);
        const int endFrame = static_cast<int>(celebration->totalSeconds * 60);
        playTo(switchFrame - 4);
        EXPECT_TRUE(Prefs::loadUnlockHardMode()) << "stored at once";
        EXPECT_FALSE(Prefs::loadShowUnlockHardMode());
        EXPECT_TRUE(celebration->isPlaying());
        EXPECT_TRUE(lockedShows() && !unlockedShows()) << "the locked face rattles first";
        EXPECT_FALSE(menu->inputReceiver());
        playTo(switchFrame + 4);
        EXPECT_TRUE(!lockedShows() && unlockedShows()) << "switched at the moment";
        EXPECT_GT(celebration->confetti().size(), 0u) << "with confetti";
        // With an end at frame 60, an OK at 40 is checked at 42 and 62, and an OK at 90 at 62 and
        // 92.
        playTo(std::min(c.okFrame, endFrame) + 2);
        EXPECT_FALSE(menu->inputReceiver()) << "one of the two is still going";
        playTo(std::max(c.okFrame, endFrame) + 2);
        EXPECT_FALSE(celebration->isPlaying());
        EXPECT_FALSE(popup->isShown());
        EXPECT_TRUE(menu->inputReceiver()) << "both over: the menu answers";
        EXPECT_TRUE(!lockedShows() && unlockedShows());
        // Ends this case's game before the next start; the framework calls TearDown once more
        // after the last case.
        TearDown();
    }
}

}  // namespace
}  // namespace zv
