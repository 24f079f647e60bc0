// The settings pop-up, its corner panel and the control-method chooser in the real game scene, headless,
// played through input scripts (pointer positions in pixels of the default 540x960 playfield).

#include "support/ScriptedGameTest.h"
#include "support/LogCapture.h"

#include "audio/AudioManager.h"
#include "audio/SoundModel.h"
#include "game/GameController.h"
#include "input/InputController.h"
#include "notifications/LocalNotificationsManager.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"
#include "screens/AchievementsPopup.h"
#include "screens/PauseGamePopup.h"
#include "settings/SelectControlMethod.h"
#include "settings/SettingsController.h"
#include "settings/SettingsViewController.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiSystem.h"
#include "social/SocialManager.h"

#include "accessibility/AccessibilityOptions.h"
#include "platform/ui/UiText.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace zv {
namespace {

// Runs the real game scene with a script and keeps pointers to the parts under test. The pointers
// belong to the scene that is loaded now: after a reload they must be fetched again with find(),
// and after TearDown() they are stale until the next start(). Tests that loop over cases call
// start() and TearDown() themselves for each case.
class SettingsTest : public test::ScriptedGameTest {
protected:
    // Starts the game scene on the title with this input script (and a store prepared by prepare).
    void start(const std::string& script) {
        // A fatal failure inside launch would otherwise return only from launch, and the lines
        // below would go on with a game that never started.
        ASSERT_NO_FATAL_FAILURE(launch(script, 7));
        Prefs::saveVisitedMainMenu(true);  // a returning player: runs end on the results
        playTo(1);
        find();
    }
    // Kept apart from start() because restarting a run reloads the scene, which replaces these
    // objects while the game itself goes on.
    void find() {
        gc = findService<GameController>();
        ASSERT_NE(gc, nullptr);
        settings = game->scene().findRoot("SettingsPopup")->getComponent<SettingsViewController>();
        chooser = game->scene().findRoot("ControlMethodPopup")->getComponent<SelectControlMethod>();
        panel = game->scene().findRoot("SettingsPanel")->getComponent<SettingsController>();
        pause = game->scene().findRoot("PausePopup")->getComponent<PauseGamePopup>();
        ASSERT_NE(settings, nullptr);
        ASSERT_NE(chooser, nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(pause, nullptr);
    }
    GameController* gc = nullptr;
    SettingsViewController* settings = nullptr;
    SelectControlMethod* chooser = nullptr;
    SettingsController* panel = nullptr;
    PauseGamePopup* pause = nullptr;
};

// The journal also records screens being hidden, so only the entries with shown set count as
// showings.
int settingsShownCount(const std::string& screen) {
    int n = 0;
    for (const auto& e : ScreenJournal::entries())
        if (e.name == screen && e.shown) n++;
    return n;
}

TEST_F(SettingsTest, TheChooserIsOfferedBeforeTheNamedRunOnly) {
    // The scene asks before run gamesTillAskForControlMethod + 1: the count of runs started before it.
    struct Case {
        int32_t runsBefore;
        bool asks;
        int32_t countAfter;
    };
    // With the threshold at 3, a count of 2 rises to 3 without a question, 3 asks and rises to 4,
    // and from 4 on the count neither asks nor moves. That last part is what keeps the question
    // from coming back.
    const Case cases[] = {{0, false, 1}, {2, false, 3}, {3, true, 4}, {4, false, 4}, {9, false, 9}};
    for (const Case& c : cases) {
        start("");
        ASSERT_EQ(gc->gamesTillAskForControlMethod, 3);
        // Written after start() has prepared the game but before startGame(), so that the run
        // about to begin is the one that meets this count.
        Prefs::saveAskForControlMethod(c.runsBefore);
        gc->startGame(GameModel::GameMode::Normal);
        playTo(10);
        EXPECT_EQ(chooser->isShown(), c.asks) << c.runsBefore;
        EXPECT_EQ(Prefs::loadAskForControlMethod(), c.countAfter) << c.runsBefore;
        // The run waits for the answer under the chooser, with no pause screen over it.
        EXPECT_EQ(gc->isGamePaused(), c.asks) << c.runsBefore;
        EXPECT_FALSE(pause->isShown()) << c.runsBefore;
        if (c.asks) {
            EXPECT_EQ(gc->popups().currentPopup(), chooser);
        }
        // Each case needs a game of its own, so this one is ended by hand before the next start().
        // GoogleTest calls TearDown() once more when the test is over.
        TearDown();
    }
}

TEST_F(SettingsTest, ChoosingTapBeforeTheRunStoresItAndTheRunsTakeTaps) {
    // The run of the question: a tap on TAP answers, then taps on the right half climb.
    start("20 tap control_method_tap\n60 down 400 600\n61 up 400 600\n");
    // Puts the count right at the threshold, so the very next run is the one that asks.
    Prefs::saveAskForControlMethod(gc->gamesTillAskForControlMethod);
    gc->startGame(GameModel::GameMode::Normal);
    // Frame 10 lies before the scripted tap at frame 20, so the chooser is seen while it still
    // waits for its answer.
    playTo(10);
    ASSERT_TRUE(chooser->isShown());
    EXPECT_EQ(ScreenJournal::entries().back().name, "control_method");
    playTo(20);
    EXPECT_FALSE(chooser->isShown());
    EXPECT_EQ(Prefs::loadInputMode(), 1) << "Tap is stored as 1";
    EXPECT_FALSE(gc->isGamePaused()) << "the answer lets the run go on";
    EXPECT_TRUE(findService<InputController>()->isTapMode());
    // The touch at frames 60 and 61 has x = 400, right of the playfield's middle at 270, so in tap
    // mode it is a climb. One touch gives one line, as checked below.
    playTo(90);
    EXPECT_TRUE(gc->isGameStarted()) << "a tap on the right half made the first move";
    EXPECT_EQ(gc->getCurrentLine(), 1);

    // The next run (the scene reloads) asks nothing and plays by taps from the store.
    gc->restartGame(GameModel::GameMode::Normal);
    game->step(60);
    // The restart has reloaded the scene, so chooser and the other pointers still aim at the old
    // objects until they are looked up again.
    find();
    EXPECT_FALSE(chooser->isShown());
    // The journal spans both runs, so a count of 1 means that the second run added no showing.
    EXPECT_EQ(settingsShownCount("control_method"), 1) << "offered once";
    EXPECT_TRUE(findService<InputController>()->isTapMode());
    // The question raised the count from 3 to 4, and the second run left it there.
    EXPECT_EQ(Prefs::loadAskForControlMethod(), gc->gamesTillAskForControlMethod + 1);
}

TEST_F(SettingsTest, FromThePauseScreenSettingsAndTheChooserComeBackToThePausedRun) {
    struct Case {
        const char* what;
        const char* script;  // the run is paused at frame 100 (back); the settings open at 110
        InputController::InputMode modeAfter;
    };
    const Case cases[] = {
        {"settings closed by back", "100 back\n110 tap settings_button\n130 back\n", InputController::InputMode::Swipe},
        {"settings closed by their button", "100 back\n110 tap settings_button\n130 tap settings_close\n",
         InputController::InputMode::Swipe},
        {"O opens and closes them", "100 back\n110 key o\n130 key o\n", InputController::InputMode::Swipe},
        {"the chooser's tap, then back", "100 back\n110 tap settings_button\n115 tap settings_control_method\n"
                                         "120 tap control_method_tap\n130 back\n", InputController::InputMode::Tap},
        {"the chooser's back keeps the method, then back", "100 back\n110 tap settings_button\n"
                                                           "115 tap settings_control_method\n120 back\n130 back\n",
         InputController::InputMode::Swipe},
    };
    // All cases share one timetable, with checks a few frames after each input: paused at 100,
    // settings open at 110, the chooser (where a case uses it) open at 115 and answered at 120,
    // settings closed at 130. A new case has to keep to these frames or the checks between them
    // will look at the wrong moment.
    for (const Case& c : cases) {
        // The move at frame 40 gets the run going before the pause at frame 100, so there is a run
        // in progress to come back to.
        start(std::string("40 right\n") + c.script);
        gc->startGame(GameModel::GameMode::Normal);
        playTo(100);
        ASSERT_TRUE(gc->isGamePaused()) << c.what;
        ASSERT_TRUE(pause->isShown()) << c.what;
        // Compared again at the end: a tap or key meant for the pop-ups must not leak through as a
        // move of the square.
        const int32_t line = gc->getCurrentLine();
        playTo(112);
        ASSERT_TRUE(settings->isShown()) << c.what;
        EXPECT_EQ(gc->popups().currentPopup(), settings) << c.what << ": the settings over the pause";
        EXPECT_TRUE(gc->isGamePaused()) << c.what;
        EXPECT_FALSE(panel->isShown()) << c.what << ": the panel goes under the settings";
        playTo(117);
        // Only the last two cases open the chooser, so the others pass through here without a
        // check.
        if (chooser->isShown()) {
            EXPECT_EQ(gc->popups().currentPopup(), chooser) << c.what;
        }
        // By now the chooser has been answered or dismissed at frame 120. In the last case that
        // was a back, which must close the chooser alone and leave the settings for the second
        // back at 130.
        playTo(125);
        EXPECT_FALSE(chooser->isShown()) << c.what;
        EXPECT_TRUE(gc->isGamePaused()) << c.what << ": the chooser leaves the paused run paused";
        EXPECT_TRUE(settings->isShown()) << c.what << ": the settings answer again";
        playTo(140);
        EXPECT_FALSE(settings->isShown()) << c.what;
        EXPECT_TRUE(pause->isShown()) << c.what;
        EXPECT_EQ(gc->popups().currentPopup(), pause) << c.what << ": the pause screen answers again";
        EXPECT_TRUE(gc->isGamePaused()) << c.what;
        EXPECT_EQ(gc->getCurrentLine(), line) << c.what;
        EXPECT_TRUE(panel->isShown()) << c.what << ": the panel is back on the pause screen";
        // Swipe is the method the game starts with, so only the case that taps the Tap choice may
        // end with another; leaving the chooser by back stores nothing new.
        EXPECT_EQ(findService<InputController>()->inputMode(), c.modeAfter) << c.what;
        TearDown();
    }
}

TEST_F(SettingsTest, AGamepadGoesThroughTheSettingsOverThePauseAndResumesTheRun) {
    // Start opens the settings over the pause, B closes them, and A presses the pause screen's resume,
    // where the focus is back.
    start("40 right\n100 back\n110 pad start\n120 pad b\n130 pad a\n");
    gc->startGame(GameModel::GameMode::Normal);
    // Each stop in this test comes two frames after a pad button: 110, 120 and 130 are checked at
    // 112, 122 and 132.
    playTo(112);
    ASSERT_TRUE(settings->isShown());
    ASSERT_TRUE(gc->isGamePaused());
    playTo(122);
    ASSERT_FALSE(settings->isShown());
    ASSERT_TRUE(pause->isShown());
    GameObject* resume = pause->resumeButton.get();
    ASSERT_NE(resume, nullptr);
    // This has to hold before frame 130, because the A press goes to whatever has the focus;
    // without it the run would not resume.
    EXPECT_EQ(UiSystem::focused(), resume->getComponent<UiButton>()) << "the focus is back on the pause screen";
    playTo(132);
    EXPECT_FALSE(gc->isGamePaused()) << "A pressed resume";
    EXPECT_FALSE(pause->isShown());
}

TEST_F(SettingsTest, EveryRowStoresItsKeyAndTakesEffect) {
    struct Case {
        const char* tap;  // the element tapped once the settings are open
        std::function<void(SettingsTest&)> check;
    };
    // Each row is tried on a fresh game with the default settings, so the expected values do not
    // build on each other. Volumes start at 100 and step by 10, giving 90. The window scale starts
    // at 100, which is why one step up gives 150 and one step down gives 75. The switches are
    // flipped once from their defaults.
    const Case cases[] = {
        {"settings_sound_volume_down", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadSoundVolume(), 90);
             EXPECT_FLOAT_EQ(findService<AudioManager>()->effectsVolume(), 0.9f) << "applied at once";
         }},
        {"settings_music_volume_down", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadMusicVolume(), 90);
             EXPECT_FLOAT_EQ(findService<AudioManager>()->musicVolume(), 0.9f);
         }},
        {"settings_sound_volume_up", [](SettingsTest&) { EXPECT_EQ(Prefs::loadSoundVolume(), 100) << "at most 100"; }},
        {"settings_sound", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadSoundState(), 0);
             EXPECT_EQ(findService<AudioManager>()->soundModel->getSoundState(), SoundModel::SoundState::Mute);
         }},
        {"settings_music", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadMusicState(), 0);
             EXPECT_EQ(findService<AudioManager>()->soundModel->getMusicState(), SoundModel::SoundState::Mute);
         }},
        {"settings_notifications", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadLocalNotificationsState(), 1);
             EXPECT_TRUE(findService<LocalNotificationsManager>()->isEnabled());
         }},
        {"settings_mute_unfocused", [](SettingsTest&) { EXPECT_FALSE(Prefs::loadMuteWhenUnfocused()); }},
        {"settings_full_screen", [](SettingsTest&) { EXPECT_TRUE(Prefs::loadFullScreen()); }},
        {"settings_window_scale_up", [](SettingsTest&) { EXPECT_EQ(Prefs::loadWindowScale(), 150); }},
        {"settings_window_scale_down", [](SettingsTest&) { EXPECT_EQ(Prefs::loadWindowScale(), 75); }},
        {"settings_language", [](SettingsTest&) { EXPECT_EQ(Prefs::loadLanguage(), "en") << "English is the only one"; }},
        {"settings_reduced_motion", [](SettingsTest&) {
             EXPECT_TRUE(Prefs::loadReducedMotion());
             EXPECT_TRUE(AccessibilityOptions::current().reducedMotion()) << "in force at once";
         }},
        {"settings_one_switch", [](SettingsTest&) {
             EXPECT_TRUE(Prefs::loadOneSwitch());
             EXPECT_TRUE(AccessibilityOptions::current().oneSwitch());
         }},
        {"settings_high_contrast", [](SettingsTest&) {
             EXPECT_TRUE(Prefs::loadHighContrast());
             EXPECT_TRUE(AccessibilityOptions::current().highContrast());
         }},
        {"settings_text_size", [](SettingsTest&) {
             EXPECT_EQ(Prefs::loadTextSize(), 130);
             EXPECT_FLOAT_EQ(UiText::textScale(), 1.3f) << "the screens take the larger text at once";
         }},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        // Declared in the loop's body so that it outlives the game, which the TearDown() at the
        // end of the body destroys first. Each case also gets new options, so that reduced motion
        // or large text does not carry over into the next.
        AccessibilityOptions options;  // the program's, as main makes it
        options.registerWithApp();
        start(std::string("20 key o\n40 tap ") + c.tap + "\n");
        std::vector<std::string> heard;
        // Subscribed while the settings are still closed, since the script opens them at frame 20.
        // A change told merely by opening them would therefore be counted too and fail the check
        // for exactly one.
        settings->changed.subscribe(settings->gameObject().handle(), [&](std::string key) { heard.push_back(key); });
        // Stops between the opening at frame 20 and the tap at frame 40, which leaves time to
        // scroll the row into view and draw it there.
        playTo(25);
        ASSERT_TRUE(settings->isShown()) << c.tap;
        // The list scrolls the row into view, as the keyboard's focus would, once it has been drawn.
        if (GameObject* row = settings->gameObject().find("Panel/List"))
            for (GameObject* r : row->children())
                for (GameObject* ch : r->children())
                    if (auto* rect = ch->getComponent<UiRect>(); rect && rect->uiName == c.tap)
                        settings->list->reveal(rect->rect());
        playTo(45);
        // The checks run inside lambdas that do not know their row, so the trace adds its name to
        // any failure.
        SCOPED_TRACE(c.tap);
        c.check(*this);
        // This holds for rows whose value cannot move as well: raising the sound volume at 100 or
        // changing the only language still tells one change.
        EXPECT_EQ(heard.size(), 1u) << "one change told";
        // A headless run has no window to inspect, so the log line stands in as the sign that the
        // request reached the platform.
        if (std::string(c.tap) == "settings_full_screen") {
            bool logged = false;
            for (const auto& t : log.texts()) logged = logged || t.find("full screen on") != std::string::npos;
            EXPECT_TRUE(logged) << "a headless run logs the full screen it cannot show";
        }
        TearDown();
    }
}

TEST_F(SettingsTest, TheGameServicesRowsAnswer) {
    start("20 key o\n30 tap settings_leaderboards\n40 tap settings_achievements\n60 back\n70 tap settings_sign_in\n"
          "80 tap settings_privacy\n");
    // Capturing starts after the launch, so only lines logged while the script plays are searched
    // below.
    test::LogCapture log;
    auto* achievements = game->scene().findRoot("AchievementsPopup")->getComponent<AchievementsPopup>();
    // The script's inputs are ten or more frames apart and each stop falls before the next one, so
    // every check sees the effect of the latest input alone.
    playTo(30);
    EXPECT_EQ(settings->noticeText->text(), "Leaderboards arrive with the online service");
    playTo(45);
    EXPECT_TRUE(achievements->isShown());
    EXPECT_FALSE(settings->isShown()) << "the achievements lie below the settings: these make way";
    // The back at frame 60 must close the achievements only. The settings return by themselves,
    // with no second input in the script.
    playTo(62);
    EXPECT_FALSE(achievements->isShown());
    EXPECT_TRUE(settings->isShown()) << "and come back after them";
    EXPECT_EQ(gc->popups().currentPopup(), settings);
    playTo(72);
    EXPECT_FALSE(findService<SocialManager>()->isSignedIn()) << "the sign-in button signs out";
    playTo(82);
    bool opened = false;
    // Only the scheme is matched, so the test does not depend on the address of the policy.
    for (const auto& t : log.texts()) opened = opened || t.find("app: open https://") != std::string::npos;
    EXPECT_TRUE(opened) << "the privacy policy goes to the browser (headless: a log line)";
}

TEST_F(SettingsTest, ThePanelShowsOnTheMenuAndTheGamepadsStartOpensTheSettings) {
    start("20 pad start\n40 back\n");
    // No run is started in this test, so the panel seen here is the title menu's, before the pad's
    // Start at frame 20.
    playTo(10);
    EXPECT_TRUE(panel->isShown());
    playTo(22);
    EXPECT_TRUE(settings->isShown());
    EXPECT_FALSE(panel->isShown());
    playTo(42);
    EXPECT_FALSE(settings->isShown());
    EXPECT_EQ(gc->popups().currentPopup(), nullptr) << "back closes them and the menu answers again";
    // One back does one thing: it closes the settings and is used up there, so it does not also
    // reach the menu, where it would ask about leaving the game.
    EXPECT_FALSE(gc->isExitPromptShown());
    EXPECT_TRUE(panel->isShown());
}

}  // namespace
}  // namespace zv
