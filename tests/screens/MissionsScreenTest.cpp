// The missions screen and the level-up pop-up in the real game scene, headless, played through input
// scripts and read back from the store: a claim's whole ceremony (the stars, the bar, the pop-up, the
// next mission), an owed level paid exactly once (also across a killed process), the bar at the top
// level, and the pause screen's previews.

#include "support/ChildProcess.h"
#include "support/ScriptedGameTest.h"
#include "support/PastTutorial.h"
#include "support/HeardSounds.h"

#include "game/GameController.h"
#include "looks/CharactersModel.h"
#include "platform/core/ScreenJournal.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "progress/Prefs.h"
#include "progression/LevelManager.h"
#include "progression/MissionManager.h"
#include "screens/LevelUpView.h"
#include "screens/MissionView.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zv {
namespace {

// Each test goes through start, then alternates playTo with reads of the drawn elements, the
// screen journal and the store. The frame numbers in a script and in the playTo calls belong
// together: a check sits between two inputs, so moving one means moving the other.
class MissionsScreenTest : public test::ScriptedGameTest {
protected:
    // Starts the game scene on the title with this input script, after seed has written the store.
    void start(const std::string& script, const std::function<void()>& seed = {}) {
        // A fatal failure in launch ends start here, before anything is seeded or built on a game
        // that did not come up.
        ASSERT_NO_FATAL_FAILURE(launch(script, 5));
        Prefs::saveVisitedMainMenu(true);
        test::markTutorialDone();
        // The seed runs after the two defaults, so it may override them, and before the managers
        // are made, so the levels start from the seeded XP and debt.
        if (seed) seed();
        Prefs::save();
        // As the program makes them: the levels read the store at once, the missions on first use.
        missions = std::make_unique<MissionManager>();
        levels = std::make_unique<LevelManager>();
        // The title opens before the journal and the sounds are cleared, so the lists compared
        // below begin with the first screen the script opens, not with the title.
        playTo(1);
        ScreenJournal::reset();
        heard.names.clear();
        App::services().add<SoundObserver>(heard, {}, Services::Lifetime::Session);
    }
    // Runs by hand after each case of a loop and once more from gtest, so every step has to bear a
    // second call. The managers go before the base class takes the game down.
    void TearDown() override {
        App::services().remove<SoundObserver>(heard);
        levels.reset();
        missions.reset();
        ScriptedGameTest::TearDown();
    }
    // Asks the view itself, so a loop can poll it between frames to find out when the pop-up
    // arrives.
    bool levelUpShown() {
        auto* popup = game->scene().findRoot("LevelUpPopup")->getComponent<LevelUpView>();
        return popup && popup->isShown();
    }
    // A missing element gives a marker with its name, such as "<claim_1 not shown>", so a failed
    // comparison tells a vanished element from a wrong text.
    static std::string textOf(const std::string& name) {
        auto e = element(name);
        return e ? e->text : "<" + name + " not shown>";
    }

    // Pointers, because the managers can be made only after the seed and are made anew by every
    // start.
    std::unique_ptr<MissionManager> missions;
    std::unique_ptr<LevelManager> levels;
    test::HeardSounds heard;
};

// Four ways in are paired with four ways out, so each is played once without trying every
// combination.
TEST_F(MissionsScreenTest, TheTitleOpensItAndEveryBackReturnsToTheTitle) {
    struct Case {
        const char* open;
        const char* close;
    };
    const Case cases[] = {{"tap missions", "key Escape"}, {"key m", "pad b"}, {"pad leftstick", "tap back"},
                          {"key m", "key Backspace"}};
    // The script opens the screen at frame 10, presses 1 at 20, closes at 30 and presses 1 again
    // at 40. The same key must do nothing the first time and start a run the second.
    for (const Case& c : cases) {
        // While it is open the title's keys are the screen's: 1 starts nothing.
        start(std::string("10 ") + c.open + "\n20 key 1\n30 " + c.close + "\n40 key 1\n");
        // Frame 29 lies after the first press of 1 and before the closing input, so a mode still
        // undefined means the title did not get the key.
        playTo(29);
        EXPECT_EQ(journal(), (std::vector<std::string>{"missions+"})) << c.open;
        EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Undefined) << c.open;
        playTo(31);
        EXPECT_EQ(journal(), (std::vector<std::string>{"missions+", "missions-", "main_menu+"})) << c.close;
        EXPECT_FALSE(findService<GameController>()->isExitPromptShown()) << c.close << " answers the screen only";
        playTo(40);
        EXPECT_EQ(GameModel::gameMode, GameModel::GameMode::Normal) << c.close << ": the title answers again";
        // The next case launches a new game, so this one is taken down by hand first.
        TearDown();
    }
}

// The claim is pressed at 40. Escape at 70 lands in the ceremony and must be ignored, the one at
// 400 closes the pop-up and the one at 460 the screen. Opening the screen again at 500 gives a
// debt left by mistake the chance to be paid twice.
TEST_F(MissionsScreenTest, AClaimFliesItsStarsRaisesTheLevelAndPaysItsRewardOnce) {
    // Level 2 (1 XP) pays 30 diamonds; the first mission, complete, is worth 1 XP.
    start("10 tap missions\n40 tap claim_1\n70 key Escape\n400 key Escape\n460 key Escape\n500 tap missions\n",
          [] {
              Prefs::saveMissionProgress("mission_01", 1);
              Prefs::saveXp(0);
          });
    // The wallet is read rather than assumed, and later checks are relative to it, so the amount a
    // new store begins with does not matter.
    const int32_t wallet = Prefs::loadDiamonds();
    playTo(39);
    EXPECT_EQ(textOf("mission_1"), "Play a game") << "the first slot shows the first mission";
    EXPECT_EQ(textOf("claim_1"), "CLAIM");
    EXPECT_TRUE(element("claim_1")->enabled);
    EXPECT_EQ(textOf("mission_level"), "LEVEL 1");
    EXPECT_EQ(textOf("mission_level_progress"), "0 / 1");
    playTo(72);
    EXPECT_TRUE(levels->buttonsLocked) << "the stars are still flying";
    EXPECT_EQ(journal(), (std::vector<std::string>{"missions+"})) << "back does nothing during a claim";
    // The press stores the mission and its XP at once, while the diamonds wait for the pop-up to
    // close. The ceremony only shows what is already kept.
    EXPECT_EQ(Prefs::loadCollectedMissions(), "mission_01") << "collected at the press";
    EXPECT_EQ(Prefs::loadXp(), 1);
    EXPECT_EQ(Prefs::loadDiamonds(), wallet) << "nothing paid before the pop-up closes";

    playTo(399);
    EXPECT_EQ(journal(), (std::vector<std::string>{"missions+", "level_up+"})) << "the bar came to rest";
    EXPECT_EQ(textOf("level_up_level"), "LEVEL 2");
    EXPECT_EQ(textOf("level_up_reward"), "+30");
    EXPECT_EQ(textOf("mission_level"), "LEVEL 2") << "the bar rolled over";
    // XP 1 is the very start of level 2. Level 3 begins at 4 XP, so the bar has 4 - 1 = 3 to fill
    // and none of it yet.
    EXPECT_EQ(textOf("mission_level_progress"), "0 / 3");
    // The owed level is in the store while the pop-up is up, and that is what lets a later start
    // pay it if this one ends now.
    EXPECT_EQ(Prefs::loadGiveLevelReward(), 2);
    for (const char* sound : {"mission_claim_start", "mission_claim_center", "mission_claim_end", "mission_level_up", "magic_dust"})
        EXPECT_EQ(heard.count(sound), 1) << sound << ": one star, one level";
    // Only its presence is checked, since the number of ticks depends on how the count is
    // animated.
    EXPECT_TRUE(heard.has("mission_exp_counter")) << "the bar ticks as it counts";
    playTo(402);
    EXPECT_EQ(Prefs::loadDiamonds(), wallet + 30);
    EXPECT_EQ(Prefs::loadGiveLevelReward(), 0);
    playTo(459);
    // The lock has to be off by now, or the Escape at 460 would be ignored like the one at 70 and
    // the screen would stay open.
    EXPECT_FALSE(levels->buttonsLocked);
    EXPECT_EQ(textOf("mission_1"), "Play 3 games") << "the next mission not yet shown slid in after the pop-up";
    EXPECT_EQ(textOf("claim_1"), "REWARD");
    EXPECT_FALSE(element("claim_1")->enabled);
    // 120 frames after the second opening. An owed level shows within 89 frames of opening in the
    // test of owed levels below, so a second pop-up would have come by now.
    playTo(620);
    EXPECT_EQ(journal(), (std::vector<std::string>{"missions+", "level_up+", "level_up-", "missions-", "main_menu+", "main_menu-", "missions+"}))
        << "no second pop-up for the same level";
    EXPECT_EQ(Prefs::loadDiamonds(), wallet + 30);
}

TEST_F(MissionsScreenTest, ThreeStarsCountTheBarOverIntoTheNextLevelBeforeThePopup) {
    // 3 of 5 XP into level 4 (7 to 12 XP); the first mission worth three stars, complete, in slot 1.
    start("10 tap missions\n40 tap claim_1\n", [] {
        // A temporary manager supplies the catalogue's order. With every mission before mission_35
        // marked as collected, that one becomes the first active mission and takes slot 1. The
        // probe is gone before start makes the fixture's own manager.
        MissionManager probe;
        std::string before;
        for (const MissionModel& m : probe.missions()) {
            if (m.missionId == "mission_35") break;
            // The ids are joined by commas with none in front: the first pass finds the list empty
            // and adds the id alone.
            before += (before.empty() ? "" : ",") + m.missionId;
        }
        Prefs::saveCollectedMissions(before);
        Prefs::saveMissionProgress("mission_35", 3);
        // 10 XP is 10 - 7 = 3 into level 4. The three stars bring it to 13, one past the 12 where
        // level 5 begins.
        Prefs::saveXp(10);
    });
    playTo(39);
    // Fatal, because everything below would otherwise describe the claim of some other mission.
    ASSERT_EQ(missions->activeMissions().front()->missionId, "mission_35");
    const std::string claimed = textOf("mission_1");
    std::vector<std::string> seen;
    // Plays one frame at a time from the claim until the pop-up opens. The bound of 700 turns a
    // pop-up that never comes into a failed check instead of an endless loop.
    for (int frame = 40; frame < 700 && !levelUpShown(); frame++) {
        playTo(frame);
        const std::string now = textOf("mission_level") + " " + textOf("mission_level_progress");
        // Only changes are kept, so the list fixes the order of the bar's readings and not how
        // many frames each one lasts.
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // The stars count 10, 11, 12, 13. At 12 the text goes straight from 4 / 5 to level 5 at 0 / 5,
    // so a full 5 / 5 is never read.
    EXPECT_EQ(seen, (std::vector<std::string>{"LEVEL 4 3 / 5", "LEVEL 4 4 / 5", "LEVEL 5 0 / 5", "LEVEL 5 1 / 5"}));
    ASSERT_TRUE(levelUpShown()) << "the pop-up opens once the bar rests";
    EXPECT_TRUE(levels->buttonsLocked) << "the slot waits for the pop-up";
    EXPECT_EQ(textOf("mission_1"), claimed);
    GameObject* close = game->scene().findRoot("LevelUpPopup")->find("Panel/Close");
    ASSERT_NE(close, nullptr);
    // The frame at which the pop-up opens is not known beforehand, so the button is clicked from
    // here and the wait is counted from the frame reached.
    close->getComponent<UiButton>()->click();
    playTo(played() + 30);
    EXPECT_FALSE(levels->buttonsLocked);
    EXPECT_NE(textOf("mission_1"), claimed) << "the next mission slid in once the pop-up closed";
    EXPECT_EQ(Prefs::loadXp(), 13);
}

// The two cases settle their debt at different moments, one on opening and one on closing, yet
// must look the same afterwards: one pop-up, one reward, no debt.
TEST_F(MissionsScreenTest, AnOwedLevelShowsWhenTheBarRestsAndPaysOnce) {
    struct Case {
        int32_t level;
        int32_t xp;
        bool item;
    };
    // Level 3 gives a random character (as the pop-up opens), level 4 35 diamonds (as it closes).
    for (const Case c : {Case{3, 4, true}, Case{4, 7, false}}) {
        start("10 tap missions\n100 key Escape\n130 key Escape\n160 tap missions\n", [&] {
            // The XP is exactly where the owed level begins, so no level is gained on the screen
            // and the pop-up can come only from the stored debt.
            Prefs::saveGiveLevelReward(c.level);
            Prefs::saveXp(c.xp);
        });
        // The screen opens at frame 10 and start stops at 1, so both counts are taken before any
        // reward.
        const int32_t wallet = Prefs::loadDiamonds();
        const size_t characters = Prefs::loadUnlockedCharacters().size();
        playTo(99);
        EXPECT_EQ(journal(), (std::vector<std::string>{"missions+", "level_up+"})) << c.level;
        EXPECT_EQ(textOf("level_up_level"), "LEVEL " + std::to_string(c.level));
        playTo(101);
        EXPECT_EQ(Prefs::loadGiveLevelReward(), 0) << c.level;
        // Both kinds of reward are checked in both cases, so one paid in place of the other, or on
        // top of it, is noticed too.
        EXPECT_EQ(Prefs::loadUnlockedCharacters().size(), characters + (c.item ? 1 : 0)) << c.level;
        EXPECT_EQ(Prefs::loadDiamonds(), wallet + (c.item ? 0 : 35)) << c.level;
        // 100 frames after the second opening, more than the 89 in which the first visit brought
        // the pop-up up.
        playTo(260);
        EXPECT_EQ(journal(), (std::vector<std::string>{"missions+", "level_up+", "level_up-", "missions-", "main_menu+", "main_menu-", "missions+"}))
            << c.level;
        EXPECT_EQ(Prefs::loadUnlockedCharacters().size(), characters + (c.item ? 1 : 0)) << c.level;
        EXPECT_EQ(Prefs::loadDiamonds(), wallet + (c.item ? 0 : 35)) << c.level;
        TearDown();
    }
}

// XP far beyond the last level must neither raise the level past 50 nor leave a count towards a
// next one.
TEST_F(MissionsScreenTest, AtTheTopLevelTheBarStandsFullAndMaxed) {
    start("10 tap missions\n", [] { Prefs::saveXp(100000); });
    playTo(30);
    EXPECT_EQ(textOf("mission_level"), "LEVEL 50");
    EXPECT_EQ(textOf("mission_level_progress"), "MAXED");
    auto* view = game->scene().findRoot("MissionsScreen")->getComponent<MissionView>();
    ASSERT_NE(view, nullptr);
    // With nextXp at 0 there is nothing to divide by, so the full bar has to be set by a rule of
    // its own.
    EXPECT_EQ(view->nextXp, 0);
    ASSERT_NE(view->xpBarImage.get(), nullptr);
    EXPECT_EQ(view->xpBarImage->fillAmount, 1.0f);
}

TEST_F(MissionsScreenTest, ACollectedCatalogueLeavesComingSoonSlots) {
    start("10 tap missions\n", [] {
        std::string all;
        MissionManager probe;
        // Every id of the catalogue goes into the collected list, so no mission is left to fill a
        // slot.
        for (const MissionModel& m : probe.missions()) all += (all.empty() ? "" : ",") + m.missionId;
        Prefs::saveCollectedMissions(all);
    });
    playTo(30);
    for (const char* name : {"mission_1", "mission_2", "mission_3"}) EXPECT_EQ(textOf(name), "COMING SOON") << name;
    EXPECT_FALSE(element("claim_1")) << "an empty slot has no button";
}

// Key 1 starts a run from the title and Escape pauses it. The stored 4 of mission_02 shows as 4/10
// in the second preview, while the third, with nothing stored, reads 0/1.
TEST_F(MissionsScreenTest, ThePauseScreenPreviewsTheActiveMissions) {
    start("10 key 1\n60 key Escape\n", [] { Prefs::saveMissionProgress("mission_02", 4); });
    playTo(70);
    ASSERT_TRUE(game->scene().findRoot("PausePopup")->activeSelf());
    EXPECT_EQ(textOf("mission_preview_1"), "Play a game");
    EXPECT_EQ(textOf("mission_preview_2_progress"), "4/10");
    EXPECT_EQ(textOf("mission_preview_3_progress"), "0/1");
}

// The owed level survives a process killed with the pop-up open, and is paid exactly once in all.
TEST(MissionsKillTest, KilledWithThePopupOpenNothingIsPaidTwice) {
    struct Case {
        int32_t level;
        int32_t xp;
        bool item;
    };
    for (const Case c : {Case{3, 4, true}, Case{4, 7, false}}) {
        // A directory for each case, so the second does not start from the first one's store.
        test::TempDir dir;
        const std::string data = dir.file("data");
        std::filesystem::create_directories(data);
        ASSERT_TRUE(Settings::store().open(data + "/prefs.sqlite3"));
        Prefs::saveVisitedMainMenu(true);
        test::markTutorialDone();
        Prefs::saveGiveLevelReward(c.level);
        Prefs::saveXp(c.xp);
        Prefs::save();
        const int32_t wallet = Prefs::loadDiamonds();
        // Lets go of the database file before the child process opens it; this process and its
        // children take turns with it throughout the test.
        Settings::store().openInMemory();

        // The stream is a temporary that closes at the end of the statement, so the script is
        // complete before the child reads it.
        std::ofstream(dir.file("in1.txt")) << "10 tap missions\n";
        // The frame count is far more than the pop-up needs, so the child is still running when it
        // is killed. Its sound log goes to standard output, which is the pipe read below.
        const std::vector<std::string> first = {ZORVANE_BINARY, "--headless", "--scene", "game", "--frames", "100000",
                                                "--data-dir", data, "--input", dir.file("in1.txt"),
                                                "--sound-log", "/dev/stdout"};
        int out = -1;
        const pid_t pid = test::spawnPiped(first, dir.file("stderr1.txt"), out);
        ASSERT_GT(pid, 0);
        // Killed as the pop-up's fanfare plays: it is up, and whatever it stored is all there is.
        std::string heard;
        bool up = false;
        char buf[512];
        // Stops when the sound is heard, or when read returns 0 or an error because the child
        // ended early, so a crash at the start does not leave the test waiting.
        for (ssize_t n; !up && (n = ::read(out, buf, sizeof buf)) > 0;) {
            heard.append(buf, static_cast<size_t>(n));
            // The whole text so far is searched, since a name may be split between two reads.
            up = heard.find(" mission_level_up ") != std::string::npos;
        }
        ::kill(pid, SIGKILL);
        ::close(out);
        int status = 0;
        // SIGKILL gives the child no chance to save on its way out, and waiting for it here means
        // it is gone before the database is opened again.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // Checked only now, so that a failure leaves no child running.
        ASSERT_TRUE(up) << "the pop-up never showed; see " << dir.file("stderr1.txt");
        // What the killed process left: an item granted with its debt cleared, or diamonds still owed.
        ASSERT_TRUE(Settings::store().open(data + "/prefs.sqlite3"));
        EXPECT_EQ(Prefs::loadGiveLevelReward(), c.item ? 0 : c.level) << c.level;
        EXPECT_EQ(Prefs::loadDiamonds(), wallet) << c.level;
        // The list itself is kept, not its length, so the second run must leave the very same
        // characters.
        const std::vector<int32_t> characters = Prefs::loadUnlockedCharacters();
        Settings::store().openInMemory();

        std::ofstream(dir.file("in2.txt")) << "10 tap missions\n100 key Escape\n";
        // This run ends by itself after 160 frames and writes its report. Escape at 100 closes the
        // pop-up if there is one, which is when owed diamonds are paid.
        const std::vector<std::string> second = {ZORVANE_BINARY, "--headless", "--scene", "game", "--frames", "160",
                                                 "--data-dir", data, "--input", dir.file("in2.txt"),
                                                 "--report", dir.file("r.json")};
        const pid_t again = test::spawnQuiet(second, dir.file("stderr2.txt"));
        ASSERT_GT(again, 0);
        ASSERT_EQ(waitpid(again, &status, 0), again);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir.file("stderr2.txt");
        Json report = Json::parse(std::ifstream(dir.file("r.json")), nullptr, false);
        int shown = 0;
        for (const Json& e : report["screens"])
            if (e["name"] == "level_up" && e["shown"] == true) shown++;
        // An item was the player's as the pop-up opened; diamonds were still owed and come now.
        EXPECT_EQ(shown, c.item ? 0 : 1) << c.level;

        ASSERT_TRUE(Settings::store().open(data + "/prefs.sqlite3"));
        EXPECT_EQ(Prefs::loadGiveLevelReward(), 0) << c.level;
        EXPECT_EQ(Prefs::loadUnlockedCharacters(), characters) << c.level << ": no second character";
        EXPECT_EQ(Prefs::loadDiamonds(), wallet + (c.item ? 0 : 35)) << c.level;
        Settings::store().openInMemory();
    }
}

}  // namespace
}  // namespace zv
