/*
 * Checks what the preference accessors put in the settings store and copy to the cloud mirror, and
 * the date arithmetic that some of their defaults rest on. Two tables give a load, a save and the
 * expected values for each key: one for keys that reach the GameProgressManager, one for keys that
 * stay in the store. The store, the autosave flag, the clock override and the registered manager
 * are shared process state, so the fixture sets them before a test and puts them back after it.
 * Narrower tests write straight to the store, so that a load meets input its own save would not
 * produce.
 */
#include "progress/Prefs.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "progress/GameProgressManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

using zv::GameProgressManager;
using zv::Prefs;
using Value = GameProgressManager::Value;

namespace {

zv::SettingsStore& store() { return zv::Settings::store(); }

// 2024-05-17 13:45:10 local, a date-time whose low half has its top bit set.
const int64_t NOW = zv::DateTime::fromCivil(2024, 5, 17, 13, 45, 10);

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        store().openInMemory();
        store().simulateWriteFailure(false);
        Prefs::autosave = true;
        zv::DateTime::setNowOverride(NOW);
        manager_ = std::make_unique<GameProgressManager>();
        log_.clear();  // only what the test itself logs counts
    }
    void TearDown() override {
        // The services keep the first manager they are given, so this one goes before the next
        // SetUp makes another; otherwise that newer manager would stay empty and the mirror checks
        // would fail.
        manager_.reset();
        zv::DateTime::setNowOverride(std::nullopt);
        Prefs::autosave = true;
        store().simulateWriteFailure(false);
    }

    const GameProgressManager& mirror() const { return *manager_; }
    // Counts only messages at warning level since the last clear, so a test that loops over cases
    // has to clear the log for each one.
    std::vector<std::string> warnings() const { return log_.texts(zv::Log::Level::Warn); }
    zv::test::LogCapture log_;

private:
    std::unique_ptr<GameProgressManager> manager_;
};

// One row of the key table: its load (as the mirrored type), a save, the value that save writes and
// the value an empty store loads.
struct Row {
    // The key as the mirror knows it. A 64-bit row has no entry of this name in the store, which
    // holds two halves under the name with _lowBits and _highBits added.
    std::string key;
    // The load's return type selects the variant alternative, and variants with different
    // alternatives are unequal, so the right number in the wrong type fails the comparison.
    std::function<Value()> load;
    std::function<void()> save;
    Value saved;
    Value empty;
};

// Rows whose saves must also reach the manager. In both tables the saved value differs from the
// empty one, for example 3 against a default of 7 for the selected character, so a lost save or an
// incomplete deletion shows up.
std::vector<Row> mirroredRows() {
    using P = Prefs;
    // The low half is 0x80000000, negative as a signed int, and the high half is 1. Widening the
    // low half with its sign would fill the upper 32 bits with ones and give -2147483648 instead
    // of 6442450944.
    const int64_t big = 0x0000000180000000LL;
    // The literal types matter: a bare 0 is a 32-bit value to the variant, so a row with a 64-bit
    // load spells out int64_t{0} and one with a float load writes 0.0f.
    return {
        {"selected_character", [] { return P::loadSelectedCharacterId(7); }, [] { P::saveSelectedCharacterId(3); }, 3, 7},
        {"unlocked_characters", [] { return P::loadUnlockedCharactersAsString(); }, [] { P::saveUnlockedCharacters({1, 2}); }, "AQEAAAACAAAA", ""},
        {"selected_shield", [] { return P::loadSelectedShieldId(4); }, [] { P::saveSelectedShieldId(2); }, 2, 4},
        {"unlocked_shields", [] { return P::loadUnlockedShieldsAsString(); }, [] { P::saveUnlockedShieldsAsString("AQUAAAA="); }, "AQUAAAA=", ""},
        {"selected_trail", [] { return P::loadSelectedTrailId(5); }, [] { P::saveSelectedTrailId(9); }, 9, 5},
        {"unlocked_trails", [] { return P::loadUnlockedTrailsAsString(); }, [] { P::saveUnlockedTrailsId({}); }, "AQ==", ""},
        {"sound_state", [] { return P::loadSoundState(); }, [] { P::saveSoundState(0); }, 0, 1},
        {"music_state", [] { return P::loadMusicState(); }, [] { P::saveMusicState(0); }, 0, 1},
        {"facebook_gift_received", [] { return P::loadFacebookGiftReceived(); }, [] { P::saveFacebookGiftReceived(true); }, true, false},
        {"twitter_gift_received", [] { return P::loadTwitterGiftReceived(); }, [] { P::saveTwitterGiftReceived(true); }, true, false},
        {"next_gift_timestamp", [] { return P::loadNextGiftTimestamp(); }, [] { P::saveNextGiftTimestamp(NOW + 1); }, NOW + 1, NOW},
        {"first_reward_received", [] { return P::loadFirstRewardReceived(); }, [] { P::saveFirstRewardReceived(true); }, true, false},
        {"unlock_hard_mode", [] { return P::loadUnlockHardMode(); }, [] { P::saveUnlockHardMode(true); }, true, false},
        {"unlock_hard_mode_progress", [] { return P::loadUnlockHardModeProgres(); }, [] { P::saveUnlockHardModeProgress(420); }, 420, 0},
        {"unlock_hard_mode_show", [] { return P::loadShowUnlockHardMode(); }, [] { P::saveShowUnlockHardMode(true); }, true, false},
        {"unlock_time_attack", [] { return P::loadUnlockTimeAttack(); }, [] { P::saveUnlockTimeAttack(true); }, true, false},
        {"unlock_time_attack_progress", [] { return P::loadUnlockTimeAttackProgres(); }, [] { P::saveUnlockTimeAttackProgress(61.25f); }, 61.25f, 0.0f},
        {"unlock_time_attack_show", [] { return P::loadShowUnlockTimeAttack(); }, [] { P::saveShowUnlockTimeAttack(true); }, true, false},
        {"dont_ask_for_login", [] { return P::loadDontAskForLogin(); }, [] { P::saveDontAskForLogin(true); }, true, false},
        {"notification_messages", [] { return P::loadNotificationMessagesAsString(); }, [] { P::saveNotificationMessages(std::vector<bool>(6, false)); }, "AgYAAAAA", ""},
        {"local_notifications_state", [] { return P::loadLocalNotificationsState(); }, [] { P::saveLocalNotificationsState(2); }, 2, 0},
        {"input_mode", [] { return P::loadInputMode(); }, [] { P::saveInputMode(1); }, 1, 0},
        {"ask_for_control_method", [] { return P::loadAskForControlMethod(); }, [] { P::saveAskForControlMethod(3); }, 3, 0},
        {"first_game_launch_time", [] { return P::loadFirstGameLaunchTime(); }, [] { P::saveFirstGameLaunchTime(big); }, big, NOW},
        {"first_run", [] { return P::loadFirstRun(); }, [] { P::saveFirstRun(0); }, 0, 1},
        {"visited_main_menu", [] { return P::loadVisitedMainMenu(); }, [] { P::saveVisitedMainMenu(true); }, true, false},
        {"game_without_game_over_count", [] { return P::loadGamesWithoutGameOverPopup(); }, [] { P::saveGamesWithoutGameOverPopup(4); }, 4, 0},
        {"rate_us_available", [] { return P::loadRateUsAvailable(); }, [] { P::saveRateUsAvailable(false); }, false, true},
        {"skill_level_diamond_rush", [] { return P::loadSkillLevel("diamond_rush"); }, [] { P::saveSkillLevel("diamond_rush", 5); }, 5, 0},
        {"skill_boost_timestamp", [] { return P::loadSkillsBoostTimestamp(); }, [] { P::saveSkillsBoostTimestamp(-2); }, int64_t{-2}, int64_t{0}},
        {"shield_count", [] { return P::loadShieldCount(); }, [] { P::saveShieldCount(6); }, 6, 0},
        {"boost_count", [] { return P::loadBoostCount(3); }, [] { P::saveBoostCount(8); }, 8, 3},
        {"highscore_3", [] { return P::loadHighscore(3); }, [] { P::saveHighscore(3, 12345); }, 12345, 0},
        {"time_records", [] { return P::loadTimeRecords(); }, [] { P::saveTimeRecords(R"({"records":[{"line":1,"time":2.5}]})"); }, R"({"records":[{"line":1,"time":2.5}]})", "{}"},
        {"AchievementCategory_11", [] { return P::loadAchievementProgress(11); }, [] { P::saveAchievementProgress(11, 77); }, 77, 0},
        {"diamonds", [] { return P::loadDiamonds(); }, [] { P::saveDiamonds(250); }, 250, 0},
        {"userXp", [] { return P::loadXp(); }, [] { P::saveXp(9000); }, 9000, 0},
        {"give_level_reward", [] { return P::loadGiveLevelReward(); }, [] { P::saveGiveLevelReward(12); }, 12, 0},
        {"collect_50_diamonds", [] { return P::loadMissionProgress("collect_50_diamonds"); }, [] { P::saveMissionProgress("collect_50_diamonds", 17); }, 17, 0},
        {"collected_missions", [] { return P::loadCollectedMissions(); }, [] { P::saveCollectedMissions("m1,m2"); }, "m1,m2", ""},
        {"tutorial_swipe", [] { return P::loadTutorialStepState("tutorial_swipe"); }, [] { P::saveTutorialStepState("tutorial_swipe", false); }, false, true},
        {"app42PlayerName", [] { return P::loadApp42PlayerName(); }, [] { P::saveApp42PlayerName("Zed"); }, "Zed", ""},
        {"playing_time", [] { return P::loadPlayingTime(); }, [] { P::savePlayingTime("125000.5"); }, "125000.5", "0"},
    };
}

// Rows that stay in the store. A row here is checked for staying out of the manager and a mirrored
// row for reaching it, so the choice of table is itself part of the test.
std::vector<Row> localRows() {
    using P = Prefs;
    return {
        {"rate_us_game_delay_count", [] { return P::loadRateUsGameDelayCount(); }, [] { P::saveRateUsGameDelayCount(2); }, 2, 0},
        {"game_without_ads_count", [] { return P::loadGamesWithoutAds(); }, [] { P::saveGamesWithoutAds(5); }, 5, 0},
        {"next_ad", [] { return P::loadNextAdTime(); }, [] { P::saveNextAdTime(NOW); }, NOW, int64_t{0}},
        {"desktop_sound_volume", [] { return P::loadSoundVolume(); }, [] { P::saveSoundVolume(40); }, 40, 100},
        {"desktop_music_volume", [] { return P::loadMusicVolume(); }, [] { P::saveMusicVolume(0); }, 0, 100},
        {"desktop_mute_unfocused", [] { return P::loadMuteWhenUnfocused(); }, [] { P::saveMuteWhenUnfocused(false); }, false, true},
        {"desktop_full_screen", [] { return P::loadFullScreen(); }, [] { P::saveFullScreen(true); }, true, false},
        {"desktop_window_scale", [] { return P::loadWindowScale(); }, [] { P::saveWindowScale(150); }, 150, 100},
        {"desktop_language", [] { return P::loadLanguage(); }, [] { P::saveLanguage("de"); }, "de", "en"},
        {"desktop_reduced_motion", [] { return P::loadReducedMotion(); }, [] { P::saveReducedMotion(true); }, true, false},
        {"desktop_one_switch", [] { return P::loadOneSwitch(); }, [] { P::saveOneSwitch(true); }, true, false},
        {"desktop_high_contrast", [] { return P::loadHighContrast(); }, [] { P::saveHighContrast(true); }, true, false},
        {"desktop_text_size", [] { return P::loadTextSize(); }, [] { P::saveTextSize(130); }, 130, 100},
    };
}

TEST_F(PrefsTest, EveryRowLoadsItsDefaultFromAnEmptyStore) {
    for (const auto& rows : {mirroredRows(), localRows()}) {
        for (const auto& row : rows) EXPECT_EQ(row.load(), row.empty) << row.key;
    }
    // A missing list is normal on a first launch and gives an empty list with no warning, while a
    // stored empty text counts as damage and is logged, as the damaged-list cases show.
    EXPECT_EQ(Prefs::loadUnlockedCharacters(), std::vector<int32_t>{});
    // With nothing stored, the argument sets the length: 6 gives six false flags.
    EXPECT_EQ(Prefs::loadNotificationMessages(6), std::vector<bool>(6, false));
    EXPECT_TRUE(warnings().empty());
}

// Saves each row, reads it back through Prefs and then compares the manager's copy. The final set
// comparison works both ways: it fails on a key that is absent from the copy and on one that
// should not be there.
TEST_F(PrefsTest, EveryMirroredSaveLoadsBackAndReachesTheCloudCopyUnderItsFullKey) {
    std::set<std::string> keys;
    for (const auto& row : mirroredRows()) {
        row.save();
        EXPECT_EQ(row.load(), row.saved) << row.key;
        // The mirror holds the typed value itself: its variant alternative is checked too.
        EXPECT_EQ(mirror().value(row.key), std::optional<Value>(row.saved)) << row.key;
        keys.insert(row.key);
    }
    // Local rows are saved too, because a stray local key could not show up in the copy if it was
    // never written.
    for (const auto& row : localRows()) row.save();
    std::set<std::string> mirrored;
    for (const auto& [key, value] : mirror().storage()) mirrored.insert(key);
    // Nothing else, in particular no local key and no "_lowBits"/"_highBits" entry.
    EXPECT_EQ(mirrored, keys);
}

TEST_F(PrefsTest, LocalSavesNeverReachTheCloudCopy) {
    for (const auto& row : localRows()) {
        row.save();
        EXPECT_EQ(row.load(), row.saved) << row.key;
    }
    EXPECT_TRUE(mirror().storage().empty());
}

TEST_F(PrefsTest, AChoiceOutsideItsListReadsAndSavesAsItsDefault) {
    // Written past Prefs, whose saves would have replaced these values on the way in, so the loads
    // have to reject them by themselves.
    store().setInt("desktop_window_scale", 133);
    store().setInt("desktop_text_size", 500);
    EXPECT_EQ(Prefs::loadWindowScale(), 100);
    EXPECT_EQ(Prefs::loadTextSize(), 100);
    Prefs::saveWindowScale(-5);
    // 131 is one away from 130, which the local rows save and load unchanged. The result is still
    // the default 100, so a near miss is not rounded to the closest choice.
    Prefs::saveTextSize(131);
    EXPECT_EQ(store().getInt("desktop_window_scale", 0), 100);
    EXPECT_EQ(store().getInt("desktop_text_size", 0), 100);
}

// Tries 1, 0, 2 and -1 against three loads. Two of them default to true when the key is missing,
// yet 2 gives false there as well: the default applies to an absent row, not to an odd number in a
// present one.
TEST_F(PrefsTest, ABoolReadsTrueOnlyFromTheStoredInt1) {
    struct Case { int32_t stored; bool expected; };
    for (const auto& [stored, expected] : std::vector<Case>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        store().setInt("unlock_hard_mode", stored);
        store().setInt("rate_us_available", stored);
        store().setInt("tutorial_jump", stored);
        EXPECT_EQ(Prefs::loadUnlockHardMode(), expected) << stored;
        EXPECT_EQ(Prefs::loadRateUsAvailable(), expected) << stored;
        EXPECT_EQ(Prefs::loadTutorialStepState("tutorial_jump"), expected) << stored;
    }
    Prefs::saveUnlockHardMode(true);
    EXPECT_EQ(store().getInt("unlock_hard_mode", -9), 1);
    Prefs::saveUnlockHardMode(false);
    EXPECT_EQ(store().getInt("unlock_hard_mode", -9), 0);
}

// Uses one 64-bit key to check both the split and the join. For 0x7FFFFFFFFFFFFFFF the low half is
// all ones and so reads -1, while the high half is 2147483647; for -1 both halves are -1.
TEST_F(PrefsTest, A64BitValueIsStoredAsItsTwoSignedHalves) {
    struct Case { int64_t value; int32_t low; int32_t high; };
    const std::vector<Case> cases = {
        {NOW, static_cast<int32_t>(static_cast<uint32_t>(NOW)), static_cast<int32_t>(NOW >> 32)},
        {0x0000000180000000LL, std::numeric_limits<int32_t>::min(), 1},
        {0x7FFFFFFFFFFFFFFFLL, -1, std::numeric_limits<int32_t>::max()},
        {-1, -1, -1},
    };
    // Checks the test's own data: if NOW changed to a time whose low half is not negative, the
    // first case would no longer exercise the sign.
    ASSERT_LT(static_cast<int32_t>(static_cast<uint32_t>(NOW)), 0) << "NOW should exercise a low half with the top bit set";
    for (const auto& c : cases) {
        Prefs::saveNextGiftTimestamp(c.value);
        EXPECT_FALSE(store().hasKey("next_gift_timestamp"));
        EXPECT_EQ(store().getInt("next_gift_timestamp_lowBits", 0), c.low) << c.value;
        EXPECT_EQ(store().getInt("next_gift_timestamp_highBits", 0), c.high) << c.value;
        EXPECT_EQ(Prefs::loadNextGiftTimestamp(), c.value);
    }
}

TEST_F(PrefsTest, AMissingHalfTakesTheMatchingHalfOfTheDefault) {
    store().setInt("first_game_launch_time_lowBits", 5);
    // The mask clears the low 32 bits of NOW, the default for this key, and the stored 5 takes
    // their place under NOW's high half.
    EXPECT_EQ(Prefs::loadFirstGameLaunchTime(), (NOW & ~int64_t{0xFFFFFFFF}) | 5);
    store().setInt("skill_boost_timestamp_highBits", 2);
    EXPECT_EQ(Prefs::loadSkillsBoostTimestamp(), int64_t{2} << 32);
}

// Compares the stored text itself. A change made to encoding and decoding together would still
// load back correctly, and only the fixed text would show that lists saved earlier can no longer
// be read.
TEST_F(PrefsTest, ListsAreStoredAsTheirExactBase64Text) {
    struct Case { std::function<void()> save; std::string key; std::string text; };
    const std::vector<Case> cases = {
        {[] { Prefs::saveUnlockedCharacters({}); }, "unlocked_characters", "AQ=="},
        {[] { Prefs::saveUnlockedShieldsId({1, 2}); }, "unlocked_shields", "AQEAAAACAAAA"},
        {[] { Prefs::saveUnlockedTrailsId({-1}); }, "unlocked_trails", "Af////8="},
        {[] { Prefs::saveNotificationMessages(std::vector<bool>(6, false)); }, "notification_messages", "AgYAAAAA"},
    };
    for (const auto& c : cases) {
        c.save();
        EXPECT_EQ(store().getString(c.key), c.text) << c.key;
    }
    EXPECT_EQ(Prefs::loadUnlockedCharacters(), std::vector<int32_t>{});
    EXPECT_EQ(Prefs::loadUnlockedShieldsId(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Prefs::loadUnlockedTrailsId(), std::vector<int32_t>{-1});
    // The argument matters only as a fallback: six flags are stored and six come back although 3
    // was asked for.
    EXPECT_EQ(Prefs::loadNotificationMessages(3), std::vector<bool>(6, false));

    // Nine flags need more than the eight bits of one byte, and the uneven pattern would betray a
    // reversed or shifted order.
    const std::vector<bool> seen = {true, false, false, true, true, false, true, true, false};
    Prefs::saveNotificationMessages(seen);
    EXPECT_EQ(Prefs::loadNotificationMessages(6), seen);
    EXPECT_TRUE(warnings().empty());
}

// Each case plants one bad entry, loads it and expects a usable list plus exactly one warning that
// names the key. The load has to run before the log is read, as the load is what writes the
// warning.
TEST_F(PrefsTest, DamagedListsReadAsASafeListAndLogTheKey) {
    struct Case {
        std::string key;
        std::function<void()> plant;
        std::function<size_t()> loadSize;  // the loaded list's size; every entry must be false / empty
        size_t expectedSize;
        std::string warning;
    };
    // Captures by value, because the returned function runs after the parameters of this one are
    // gone.
    auto text = [](std::string key, std::string t) { return [=] { store().setString(key, t); }; };
    auto chars = [] { return Prefs::loadUnlockedCharacters().size(); };
    auto trails = [] { return Prefs::loadUnlockedTrailsId().size(); };
    auto notes = [] {
        const auto list = Prefs::loadNotificationMessages(6);
        for (bool seen : list) EXPECT_FALSE(seen);
        return list.size();
    };
    // The notice cases part in two: text that fails to decode or carries an impossible count falls
    // back to the requested six flags, while four bytes or an Int32 list gives an empty list. A
    // caller must therefore be ready for fewer flags than it asked for.
    const std::vector<Case> cases = {
        {"six decoded bytes", text("unlocked_characters", "AQIDBAUG"), chars, 0, "Corrupt preference file for unlocked_characters"},
        {"empty text", text("unlocked_characters", ""), chars, 0, "Corrupt preference file for unlocked_characters"},
        {"not Base64", text("unlocked_characters", "AQEAAAA*AAAA"), chars, 0, "Corrupt preference file for unlocked_characters"},
        {"an int, not a text", [] { store().setInt("unlocked_characters", 3); }, chars, 0, "Corrupt preference file for unlocked_characters"},
        {"a bool list", text("unlocked_trails", "AgAAAAA="), trails, 0, "unlocked_trails is not a Int32 array"},
        {"notices not Base64", text("notification_messages", "AgYAAAA"), notes, 6, "Corrupt preference file for notification_messages"},
        {"count 9 in one byte", text("notification_messages", "AgkAAAD/"), notes, 6, "Corrupt preference file for notification_messages"},
        {"negative count", text("notification_messages", "Av////8A"), notes, 6, "Corrupt preference file for notification_messages"},
        {"four bytes", text("notification_messages", "AgYAAA=="), notes, 0, "Corrupt preference file for notification_messages"},
        {"an int list", text("notification_messages", "AQEAAAACAAAA"), notes, 0, "notification_messages is not a boolean array"},
    };
    for (const auto& c : cases) {
        store().openInMemory();
        log_.clear();
        c.plant();
        EXPECT_EQ(c.loadSize(), c.expectedSize) << c.key;
        EXPECT_EQ(warnings(), std::vector<std::string>{c.warning}) << c.key;
    }
}

// Runs each kind of save twice, with autosave on and off, and reads the store's pending flag to
// see whether it flushed. The list saves flush in both runs; the raw-text save of the same trails
// key does not.
TEST_F(PrefsTest, WithAutosaveOffOnlyTheListSavesFlush) {
    struct Case { std::string what; std::function<void()> save; bool alwaysFlushes; };
    const std::vector<Case> cases = {
        {"int", [] { Prefs::saveDiamonds(10); }, false},
        {"bool", [] { Prefs::saveVisitedMainMenu(true); }, false},
        {"float", [] { Prefs::saveUnlockTimeAttackProgress(3.5f); }, false},
        {"64-bit", [] { Prefs::saveNextAdTime(NOW); }, false},
        {"text", [] { Prefs::saveTimeRecords("{}"); }, false},
        {"raw list text", [] { Prefs::saveUnlockedTrailsAsString("AQ=="); }, false},
        {"characters", [] { Prefs::saveUnlockedCharacters({4}); }, true},
        {"shields", [] { Prefs::saveUnlockedShieldsId({4}); }, true},
        {"trails", [] { Prefs::saveUnlockedTrailsId({4}); }, true},
        {"notices", [] { Prefs::saveNotificationMessages({true}); }, true},
    };
    for (const auto& c : cases) {
        store().openInMemory();
        Prefs::autosave = true;
        c.save();
        EXPECT_FALSE(store().hasPendingChanges()) << c.what << " with autosave on";

        store().openInMemory();
        Prefs::autosave = false;
        c.save();
        EXPECT_EQ(store().hasPendingChanges(), !c.alwaysFlushes) << c.what << " with autosave off";
        // Returns true although nothing was written: with autosave off there is no flush that
        // could fail. The pending flag checked next is what tells the two apart.
        EXPECT_TRUE(Prefs::flushIfAutosave());
        EXPECT_EQ(store().hasPendingChanges(), !c.alwaysFlushes) << c.what << ": flushIfAutosave() must wait";
        EXPECT_TRUE(Prefs::save());
        EXPECT_FALSE(store().hasPendingChanges()) << c.what;
    }
    // While autosave is off the cloud copy still follows.
    EXPECT_EQ(mirror().value("diamonds"), std::optional<Value>(10));
    // The reverse of the loop: with autosave on, the same call does flush. Writing 12 straight to
    // the store leaves a change for it to flush, as the automatic flush belongs to the Prefs
    // saves.
    Prefs::autosave = true;
    Prefs::saveDiamonds(11);
    store().setInt("diamonds", 12);
    EXPECT_TRUE(Prefs::flushIfAutosave());
    EXPECT_FALSE(store().hasPendingChanges());
}

// A failed write loses nothing: the 40 stays readable in memory and in the manager's copy. Once
// writing works again, another save is enough, and the value need not be set a second time.
TEST_F(PrefsTest, AFailedFlushKeepsTheValuesAndReportsFalse) {
    store().simulateWriteFailure(true);
    Prefs::saveDiamonds(40);
    EXPECT_FALSE(Prefs::save());
    EXPECT_EQ(Prefs::loadDiamonds(), 40);
    EXPECT_EQ(mirror().value("diamonds"), std::optional<Value>(40));
    store().simulateWriteFailure(false);
    EXPECT_TRUE(Prefs::save());
    EXPECT_FALSE(store().hasPendingChanges());
}

// Every row holds a non-default value before the deletion, so a row that deleteAll missed would
// show its saved value. Rows that default to NOW compare equal because the clock stays fixed.
TEST_F(PrefsTest, DeleteAllBringsEveryRowBackToItsDefault) {
    for (const auto& rows : {mirroredRows(), localRows()}) {
        for (const auto& row : rows) row.save();
    }
    Prefs::deleteAll();
    for (const auto& rows : {mirroredRows(), localRows()}) {
        for (const auto& row : rows) EXPECT_EQ(row.load(), row.empty) << row.key;
    }
    EXPECT_TRUE(Prefs::save());
}

// The manager that is alive first keeps the role. A second one neither replaces it nor receives
// its copies, and the end of the second must not remove the first from the services.
TEST_F(PrefsTest, OnlyTheFirstManagerTakesTheMirrorAndSavesWithoutOneStillStore) {
    {
        GameProgressManager second;
        EXPECT_NE(zv::App::services().find<GameProgressManager>(), &second);
        Prefs::saveXp(5);
        EXPECT_TRUE(second.storage().empty());
        EXPECT_EQ(mirror().value("userXp"), std::optional<Value>(5));
    }
    EXPECT_EQ(zv::App::services().find<GameProgressManager>(), &mirror());
    EXPECT_STREQ(GameProgressManager::SAVE_NAME, "zv_save");
}

TEST(DateTimeTicks, CountFromYearOneInTheProlepticGregorianCalendar) {
    using zv::DateTime::fromCivil;
    using zv::DateTime::TICKS_PER_DAY;
    EXPECT_EQ(fromCivil(1, 1, 1), 0);
    EXPECT_EQ(fromCivil(1970, 1, 1), 621355968000000000LL);
    EXPECT_EQ(fromCivil(2000, 3, 1) - fromCivil(2000, 2, 28), 2 * TICKS_PER_DAY);  // 2000 is a leap year
    EXPECT_EQ(fromCivil(1900, 3, 1) - fromCivil(1900, 2, 28), TICKS_PER_DAY);      // 1900 is not
    EXPECT_EQ(fromCivil(2024, 1, 1, 0, 0, 1) - fromCivil(2023, 12, 31, 23, 59, 59), 2 * zv::DateTime::TICKS_PER_SECOND);
    EXPECT_EQ(fromCivil(2023, 13, 1), fromCivil(2024, 1, 1));

    zv::DateTime::setNowOverride(1234);
    EXPECT_EQ(zv::DateTime::now(), 1234);
    // No fixture restores the clock for this suite, so the test has to end the override itself.
    zv::DateTime::setNowOverride(std::nullopt);
}

// Month -11 of 2024 is twelve months before month 1, so January 2023, and 738885 - 365 = 738520.
// Day 0 is the day before the first, so day -1 of March 2024 is 28 February: 738945 - 2 = 738943.
TEST(DateTimeTicks, DaysAroundLeapDaysAndYearEnds) {
    // Day numbers from 1 January of year 1, as the proleptic Gregorian calendar counts them.
    struct Case {
        int year, month, day;
        int64_t daysFromYearOne;
    } cases[] = {
        {1, 1, 1, 0},           {1, 12, 31, 364},         {2, 1, 1, 365},          // year 1 has no leap day
        {1600, 2, 29, 584081},                                                    // divisible by 400
        {1900, 2, 28, 693653},  {1900, 3, 1, 693654},                              // by 100 but not 400
        {1999, 12, 31, 730118}, {2000, 1, 1, 730119},     {2000, 2, 29, 730178},  {2000, 3, 1, 730179},
        {2023, 12, 31, 738884}, {2024, 1, 1, 738885},     {2024, 2, 29, 738944},
        {2100, 2, 28, 766702},  {2100, 3, 1, 766703},
        // Out of range: whole months first, then days from the first of that month.
        {2023, 13, 1, 738885},  {2024, 2, 30, 738945},    {2023, 2, 29, 738579},  {2024, 1, 0, 738884},
        {2024, 0, 1, 738854},   {2024, -11, 1, 738520},   {2024, 3, -1, 738943},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(zv::DateTime::fromCivil(c.year, c.month, c.day), c.daysFromYearOne * zv::DateTime::TICKS_PER_DAY);
        // The last second of a day plus one must land on the first tick of the next, which holds
        // for the out-of-range dates as well.
        EXPECT_EQ(zv::DateTime::fromCivil(c.year, c.month, c.day, 23, 59, 59) + zv::DateTime::TICKS_PER_SECOND,
                  (c.daysFromYearOne + 1) * zv::DateTime::TICKS_PER_DAY);
    }
}

}  // namespace
