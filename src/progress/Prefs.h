#pragma once
// Prefs: the one gateway between the game and the device's settings store. Every persistent value
// has one load and one save here, and its key text and encoding are fixed here and nowhere else.
//
// Encodings (see PrefsEncoding.h): bool as int 1/0 (only 1 reads true); 64-bit values as two ints
// key + "_lowBits" and key + "_highBits"; integer and bool lists as Base64 text; date-times as
// DateTime ticks. A save writes the store, flushes it when `autosave` is on (the list saves always
// flush), then mirrors the key and value into the app's GameProgressManager unless the value is local.
// Everything runs on the main thread.
//
// Index:
//   Store control      save, flushIfAutosave, deleteAll, autosave
//   Keys               the key texts
//   Looks              characters, shields, trails
//   Sound and input    sound, music, input mode, control question, notifications
//   Gifts and modes    gifts, rewards, hard mode, time attack, sign-in
//   Launch and pacing  first launch, first run, menus, rating prompt, ads (local)
//   Shop and skills    skills, helmets, boosts, diamonds, xp, levels
//   Records            highscores, time records, achievements, missions, tutorials, name, playing time

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class Prefs {
public:
    Prefs() = delete;

    // ---- Store control ----

    // When true each single-value save flushes at once; batch writers switch it off, save, switch it
    // back on and call save() once.
    static bool autosave;

    // Flushes the store to disk now; false when the write failed (the store keeps the changes and logs).
    static bool save();
    // Flushes only while autosave is on; returns the flush result, true when nothing was flushed.
    static bool flushIfAutosave();
    // Removes every key; written by the next flush. Used only before restoring a cloud save.
    static void deleteAll();

    // Holds every flush (the list saves' too) while it lives, then writes all changes made meanwhile in
    // one store transaction: for changes that must land together or not at all (a reward and its debt).
    class Transaction {
    public:
        Transaction();
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
    };

    // ---- Keys ----

    static constexpr const char* SELECTED_CHARACTER = "selected_character";
    static constexpr const char* UNLOCKED_CHARACTERS = "unlocked_characters";
    static constexpr const char* SELECTED_SHIELD = "selected_shield";
    static constexpr const char* UNLOCKED_SHIELDS = "unlocked_shields";
    static constexpr const char* SELECTED_TRAIL = "selected_trail";
    static constexpr const char* UNLOCKED_TRAILS = "unlocked_trails";
    static constexpr const char* SOUND_STATE = "sound_state";
    static constexpr const char* MUSIC_STATE = "music_state";
    static constexpr const char* FACEBOOK_GIFT_RECEIVED = "facebook_gift_received";
    static constexpr const char* TWITTER_GIFT_RECEIVED = "twitter_gift_received";
    static constexpr const char* NEXT_GIFT_TIMESTAMP = "next_gift_timestamp";
    static constexpr const char* FIRST_REWARD_RECEIVED = "first_reward_received";
    static constexpr const char* NEXT_GIFT_TIMESTAMP_UTC = "next_gift_timestamp_utc";
    static constexpr const char* GIFT_BOOKED_REWARD = "gift_booked_reward";  // local
    static constexpr const char* UNLOCK_HARD_MODE = "unlock_hard_mode";
    static constexpr const char* UNLOCK_HARD_MODE_PROGRESS = "unlock_hard_mode_progress";
    static constexpr const char* UNLOCK_HARD_MODE_SHOW = "unlock_hard_mode_show";
    static constexpr const char* UNLOCK_TIME_ATTACK = "unlock_time_attack";
    static constexpr const char* UNLOCK_TIME_ATTACK_PROGRESS = "unlock_time_attack_progress";
    static constexpr const char* UNLOCK_TIME_ATTACK_SHOW = "unlock_time_attack_show";
    static constexpr const char* DONT_ASK_FOR_LOGIN = "dont_ask_for_login";
    static constexpr const char* NOTIFICATION_MESSAGES = "notification_messages";
    static constexpr const char* LOCAL_NOTIFICATIONS_STATE = "local_notifications_state";
    static constexpr const char* INPUT_MODE = "input_mode";
    static constexpr const char* ASK_FOR_CONTROL_METHOD = "ask_for_control_method";
    static constexpr const char* FIRST_GAME_LAUNCH_TIME = "first_game_launch_time";
    static constexpr const char* FIRST_RUN = "first_run";
    static constexpr const char* VISITED_MAIN_MENU = "visited_main_menu";
    static constexpr const char* GAME_WITHOUT_GAME_OVER_COUNT = "game_without_game_over_count";
    static constexpr const char* RATE_US_AVAILABLE = "rate_us_available";
    static constexpr const char* RATE_US_GAME_DELAY_COUNT = "rate_us_game_delay_count";  // local
    // Desktop audio settings, kept on this machine only.
    static constexpr const char* SOUND_VOLUME = "desktop_sound_volume";          // local
    static constexpr const char* MUSIC_VOLUME = "desktop_music_volume";          // local
    static constexpr const char* MUTE_WHEN_UNFOCUSED = "desktop_mute_unfocused";  // local
    // Desktop display and accessibility settings, kept on this machine only.
    static constexpr const char* FULL_SCREEN = "desktop_full_screen";             // local
    static constexpr const char* WINDOW_SCALE = "desktop_window_scale";           // local, percent
    static constexpr const char* LANGUAGE = "desktop_language";                   // local
    static constexpr const char* REDUCED_MOTION = "desktop_reduced_motion";       // local
    static constexpr const char* ONE_SWITCH = "desktop_one_switch";               // local
    static constexpr const char* HIGH_CONTRAST = "desktop_high_contrast";         // local
    static constexpr const char* TEXT_SIZE = "desktop_text_size";                 // local, percent
    static constexpr const char* GAME_WITHOUT_ADS_COUNT = "game_without_ads_count";      // local
    static constexpr const char* NEXT_AD = "next_ad";                                    // local
    static constexpr const char* SKILL_LEVEL_PREFIX = "skill_level_";                    // + skill name
    static constexpr const char* SKILL_BOOST_TIMESTAMP = "skill_boost_timestamp";
    static constexpr const char* SHIELD_COUNT = "shield_count";
    static constexpr const char* BOOST_COUNT = "boost_count";
    static constexpr const char* HIGHSCORE_PREFIX = "highscore_";                         // + game mode number
    static constexpr const char* TIME_RECORDS = "time_records";
    static constexpr const char* ACHIEVEMENT_CATEGORY_PREFIX = "AchievementCategory_";    // + event type number
    // The local record of one platform achievement: "achievement_" + its id + one of the suffixes below.
    static constexpr const char* ACHIEVEMENT_PREFIX = "achievement_";                    // local
    static constexpr const char* DIAMONDS = "diamonds";
    static constexpr const char* USER_XP = "userXp";
    static constexpr const char* GIVE_LEVEL_REWARD = "give_level_reward";
    static constexpr const char* COLLECTED_MISSIONS = "collected_missions";
    static constexpr const char* APP42_PLAYER_NAME = "app42PlayerName";
    static constexpr const char* PLAYING_TIME = "playing_time";
    // The two int entries of a 64-bit value: key + suffix.
    static constexpr const char* LOW_BITS_SUFFIX = "_lowBits";
    static constexpr const char* HIGH_BITS_SUFFIX = "_highBits";

    // ---- Looks ----
    // Lists load empty when missing or unreadable (logged). The list saves always flush. The
    // ...AsString pair reads and writes the stored Base64 text unchanged ("" when missing), for the cloud copy.

    static int32_t loadSelectedCharacterId(int32_t defaultCharacterId);
    static void saveSelectedCharacterId(int32_t id);
    static std::vector<int32_t> loadUnlockedCharacters();
    static void saveUnlockedCharacters(const std::vector<int32_t>& characters);
    static std::string loadUnlockedCharactersAsString();
    static void saveUnlockedCharactersAsString(const std::string& characters);

    static int32_t loadSelectedShieldId(int32_t defaultId);
    static void saveSelectedShieldId(int32_t id);
    static std::vector<int32_t> loadUnlockedShieldsId();
    static void saveUnlockedShieldsId(const std::vector<int32_t>& shields);
    static std::string loadUnlockedShieldsAsString();
    static void saveUnlockedShieldsAsString(const std::string& shields);

    static int32_t loadSelectedTrailId(int32_t defaultId);
    static void saveSelectedTrailId(int32_t id);
    static std::vector<int32_t> loadUnlockedTrailsId();
    static void saveUnlockedTrailsId(const std::vector<int32_t>& trails);
    static std::string loadUnlockedTrailsAsString();
    static void saveUnlockedTrailsAsString(const std::string& trails);

    // ---- Sound and input ----
    // States are the ints of their enumerations: sound 0 Mute, 1 On; notifications 0 Unasked,
    // 1 Enabled, 2 Disabled; input 0 Swipe, 1 Tap.

    static int32_t loadSoundState();  // 1 when missing
    static void saveSoundState(int32_t state);
    static int32_t loadMusicState();  // 1 when missing
    static void saveMusicState(int32_t state);
    // Volumes 0..100 (100 when missing); local to this machine.
    static int32_t loadSoundVolume();
    static void saveSoundVolume(int32_t percent);
    static int32_t loadMusicVolume();
    static void saveMusicVolume(int32_t percent);
    // Silence while the window is not focused (true when missing); local.
    static bool loadMuteWhenUnfocused();
    static void saveMuteWhenUnfocused(bool mute);
    // Display: full screen (false when missing), the window's size in percent of its default
    // (one of 50, 75, 100, 150, 200; 100 when missing or another value), the language code ("en").
    static constexpr std::array<int32_t, 5> WINDOW_SCALES = {50, 75, 100, 150, 200};
    static bool loadFullScreen();
    static void saveFullScreen(bool fullScreen);
    static int32_t loadWindowScale();
    static void saveWindowScale(int32_t percent);
    // True once the player chose a language (English too), so that it wins over the system's.
    static bool isLanguageChosen();
    static std::string loadLanguage();
    static void saveLanguage(const std::string& code);
    // Accessibility, all false when missing; text size is 100 or 130 (100 when missing or another value).
    static bool loadReducedMotion();
    static void saveReducedMotion(bool on);
    static bool loadOneSwitch();
    static void saveOneSwitch(bool on);
    static bool loadHighContrast();
    static void saveHighContrast(bool on);
    static int32_t loadTextSize();
    static void saveTextSize(int32_t percent);

    // Entry i is true once notice i was seen. Missing: defaultSize entries, all false.
    // A stored text that is not Base64, or whose count needs more bytes than it holds, also gives the
    // default; a block of 4 bytes or fewer, or one of another kind, gives an empty list (both logged).
    static std::vector<bool> loadNotificationMessages(int32_t defaultSize);
    // Always flushes.
    static void saveNotificationMessages(const std::vector<bool>& messages);
    static std::string loadNotificationMessagesAsString();
    static void saveNotificationMessagesAsString(const std::string& messages);

    static int32_t loadLocalNotificationsState();
    static void saveLocalNotificationsState(int32_t state);
    static int32_t loadInputMode();
    static void saveInputMode(int32_t mode);
    // Runs started, counted until the control-method question is asked.
    static int32_t loadAskForControlMethod();
    static void saveAskForControlMethod(int32_t games);

    // ---- Gifts and modes ----

    static bool loadFacebookGiftReceived();
    static void saveFacebookGiftReceived(bool value);
    static bool loadTwitterGiftReceived();
    static void saveTwitterGiftReceived(bool value);
    // DateTime ticks of the next free gift; now when missing.
    static int64_t loadNextGiftTimestamp();
    static void saveNextGiftTimestamp(int64_t ticks);
    static bool loadFirstRewardReceived();
    static void saveFirstRewardReceived(bool value);
    // Whether "next_gift_timestamp" was ever stored; older versions stored it in local time, and only
    // a store that also holds "next_gift_timestamp_utc" = 1 holds UTC ticks there.
    static bool hasNextGiftTimestamp();
    static bool loadNextGiftTimestampIsUtc();
    static void saveNextGiftTimestampIsUtc(bool utc);
    // The gift reward won but not granted yet, as JSON text; empty when none. Local: a cloud copy
    // restored elsewhere must not grant it a second time.
    static std::string loadGiftBookedReward();
    static void saveGiftBookedReward(const std::string& json);

    static bool loadUnlockHardMode();
    static void saveUnlockHardMode(bool value);
    // Best score towards the unlock.
    static int32_t loadUnlockHardModeProgres();
    static void saveUnlockHardModeProgress(int32_t progress);
    // The unlock pop-up is still to be shown.
    static bool loadShowUnlockHardMode();
    static void saveShowUnlockHardMode(bool show);

    static bool loadUnlockTimeAttack();
    static void saveUnlockTimeAttack(bool value);
    // Best run time in seconds at which the unlock line was reached.
    static float loadUnlockTimeAttackProgres();
    static void saveUnlockTimeAttackProgress(float progress);
    static bool loadShowUnlockTimeAttack();
    static void saveShowUnlockTimeAttack(bool show);

    static bool loadDontAskForLogin();
    static void saveDontAskForLogin(bool value);

    // ---- Launch and pacing ----

    // DateTime ticks of the first launch; now when missing.
    static int64_t loadFirstGameLaunchTime();
    static void saveFirstGameLaunchTime(int64_t ticks);
    // 1 until the first game scene has started, then 0; also 0 when the stored row cannot be read.
    static int32_t loadFirstRun();
    static void saveFirstRun(int32_t value);
    static bool loadVisitedMainMenu();
    static void saveVisitedMainMenu(bool isVisited);
    static int32_t loadGamesWithoutGameOverPopup();
    static void saveGamesWithoutGameOverPopup(int32_t count);
    static bool loadRateUsAvailable();  // true when missing
    static void saveRateUsAvailable(bool isAvailable);
    // The next three are local: never mirrored into the cloud copy.
    static int32_t loadRateUsGameDelayCount();
    static void saveRateUsGameDelayCount(int32_t count);
    static int32_t loadGamesWithoutAds();
    static void saveGamesWithoutAds(int32_t count);
    static int64_t loadNextAdTime();  // 0 when missing
    static void saveNextAdTime(int64_t ticks);

    // ---- Shop and skills ----

    // Key "skill_level_" + skillName: "shield", "boost", "zoom", "magnet", "diamond_rush", "bomb", "backpack".
    static int32_t loadSkillLevel(const std::string& skillName);
    static void saveSkillLevel(const std::string& skillName, int32_t level);
    static int64_t loadSkillsBoostTimestamp();  // 0 when missing
    static void saveSkillsBoostTimestamp(int64_t timestamp);
    static int32_t loadShieldCount();
    static void saveShieldCount(int32_t count);
    static int32_t loadBoostCount(int32_t startValue);
    static void saveBoostCount(int32_t count);
    static int32_t loadDiamonds();
    static void saveDiamonds(int32_t amount);
    static int32_t loadXp();
    static void saveXp(int32_t amount);
    // Number of the level whose reward screen is still owed; 0 none.
    static int32_t loadGiveLevelReward();
    static void saveGiveLevelReward(int32_t levelNo);

    // ---- Records ----

    // Key "highscore_" + the game mode's number (1 Normal, 3 Hard).
    static int32_t loadHighscore(int32_t gameMode);
    static void saveHighscore(int32_t gameMode, int32_t score);
    // JSON text {"records": [{"line": int, "time": seconds}, ...]}; "{}" when missing.
    static std::string loadTimeRecords();
    static void saveTimeRecords(const std::string& value);
    // Key "AchievementCategory_" + the event type's number.
    static int32_t loadAchievementProgress(int32_t achievementType);
    static void saveAchievementProgress(int32_t achievementType, int32_t value);
    // Local to this machine, never in the cloud copy: what the game services confirmed of an achievement
    // ("achievement_<id>_confirmed": steps, or the target once a completion was confirmed), and the local
    // profile's own record of it ("achievement_<id>_steps", "achievement_<id>_unlocked").
    static int32_t loadAchievementConfirmedSteps(const std::string& achievementId);
    static void saveAchievementConfirmedSteps(const std::string& achievementId, int32_t steps);
    static int32_t loadAchievementSteps(const std::string& achievementId);
    static void saveAchievementSteps(const std::string& achievementId, int32_t steps);
    static bool loadAchievementUnlocked(const std::string& achievementId);
    static void saveAchievementUnlocked(const std::string& achievementId, bool unlocked);
    // The key is missionId itself; the catalogue keeps ids clear of the fixed keys.
    static int32_t loadMissionProgress(const std::string& missionId);
    static void saveMissionProgress(const std::string& missionId, int32_t progress);
    // Ids of the collected missions joined with ",".
    static std::string loadCollectedMissions();
    static void saveCollectedMissions(const std::string& value);
    // The key is tutorialId itself; true (still to be shown) when missing.
    static bool loadTutorialStepState(const std::string& tutorialId);
    static void saveTutorialStepState(const std::string& tutorialId, bool isActive);
    static std::string loadApp42PlayerName();
    static void saveApp42PlayerName(const std::string& name);
    // Total playing time in milliseconds as decimal text (may carry a fraction); "0" when missing.
    static std::string loadPlayingTime();
    static void savePlayingTime(const std::string& milis);

private:
    enum class Mirror { Cloud, Local };
    enum class Flush { WithAutosave, Always };

    static bool loadBool(const std::string& key, bool defaultValue);
    static void saveBool(const std::string& key, bool value, Mirror mirror = Mirror::Cloud);
    static int32_t loadInt(const std::string& key, int32_t defaultValue);
    static void saveInt(const std::string& key, int32_t value, Mirror mirror = Mirror::Cloud);
    static float loadFloat(const std::string& key, float defaultValue);
    static void saveFloat(const std::string& key, float value);
    static int64_t loadLong(const std::string& key, int64_t defaultValue);
    static void saveLong(const std::string& key, int64_t value, Mirror mirror = Mirror::Cloud);
    static std::string loadString(const std::string& key, const std::string& defaultValue);
    static void saveString(const std::string& key, const std::string& value, Flush flush = Flush::WithAutosave,
                           Mirror mirror = Mirror::Cloud);
    static std::vector<int32_t> loadIntList(const std::string& key);
    static void saveIntList(const std::string& key, const std::vector<int32_t>& values);
    static std::vector<bool> loadBoolList(const std::string& key, int32_t defaultSize, bool defaultValue);
    static void saveBoolList(const std::string& key, const std::vector<bool>& values);
    static void flush(Flush flush);
};

}  // namespace zv
