/*
 * Turns named game values into rows of the settings store and, for values not kept local, into
 * entries of the cloud record. The public loads and saves are mostly thin wrappers that pick a
 * key, a default and sometimes a range check, then call a few typed helpers. A typed save sets the
 * store first, lets flush() decide about the disk, then hands the value to mirror(); list saves
 * encode to text and go through saveString(). The shared state is autosave and openTransactions:
 * an open Transaction outranks autosave and even Flush::Always, and the end of the outermost one
 * writes what is pending.
 */
#include "progress/Prefs.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/services/App.h"
#include "platform/store/Settings.h"
#include "progress/GameProgressManager.h"
#include "progress/PrefsEncoding.h"

#include <algorithm>
#include <array>

namespace zv {
namespace {

SettingsStore& store() { return Settings::store(); }

// Before the manager exists nothing is mirrored: it copies the whole store when it starts.
// Nor inside the store's sandbox: what is done there is dropped, so the cloud copy never hears of it.
template <typename T>
void mirror(const std::string& key, const T& value) {
    // Tested before the manager is looked up, so a sandboxed save changes the store's sandbox and
    // nothing else.
    if (store().isSandboxed()) return;
    // T picks the saveValue overload and with it the type held in the record: a bool arrives as
    // bool although the store row is an int, and a 64-bit value arrives whole although the store
    // splits it.
    if (auto* progress = App::services().find<GameProgressManager>()) progress->saveValue(key, value);
}

}  // namespace

// Starts on, so a save made before any batch writer touches it flushes at once.
bool Prefs::autosave = true;

namespace {
// Open Prefs::Transaction objects; while any lives, nothing is flushed.
int openTransactions = 0;
}  // namespace

// Inside a transaction this returns true without writing: the result then means that nothing has
// failed yet, not that the data is on disk.
bool Prefs::save() { return openTransactions > 0 || store().flush(); }

// The tests run left to right and stop at the first true one, so the store is flushed only with no
// transaction open and autosave on.
bool Prefs::flushIfAutosave() { return openTransactions > 0 || !autosave || store().flush(); }

// Neither flushes nor touches the GameProgressManager record, so the mirrored values outlive the
// store's rows.
void Prefs::deleteAll() { store().deleteAll(); }

// A count rather than a flag, so transactions can nest and the inner one's end does not release
// the outer one's hold.
Prefs::Transaction::Transaction() { openTransactions++; }

Prefs::Transaction::~Transaction() {
    // Only the outermost end writes: with two nested objects the count goes 2, 1 (no flush), 0
    // (flush). It ignores autosave, because saves made meanwhile, list saves included, had their
    // own flush skipped and rely on this one.
    if (--openTransactions == 0) store().flush();
}

// The flush step of the typed saves. It returns nothing, so a caller that needs to know whether
// the write worked calls save() instead.
void Prefs::flush(Flush flush) {
    // Must come before the Always test below; otherwise a list save inside a transaction would
    // write half of a change that has to land as one.
    if (openTransactions > 0) return;
    if (flush == Flush::Always || autosave) store().flush();
}

// ---- Typed entries ----

bool Prefs::loadBool(const std::string& key, bool defaultValue) { return store().getInt(key, defaultValue ? 1 : 0) == 1; }

// The parameter is m, not mirror as in the header, because that name would hide the mirror()
// function called in the body.
void Prefs::saveBool(const std::string& key, bool value, Mirror m) {
    store().setInt(key, value ? 1 : 0);
    flush(Flush::WithAutosave);
    // Passes the bool itself, not the 1 or 0 written above, so the cloud record keeps the real
    // type. This runs even when the flush was held back.
    if (m == Mirror::Cloud) mirror(key, value);
}

int32_t Prefs::loadInt(const std::string& key, int32_t defaultValue) { return store().getInt(key, defaultValue); }

// The default for m is Cloud: a new setting meant for this machine only has to pass Mirror::Local
// explicitly.
void Prefs::saveInt(const std::string& key, int32_t value, Mirror m) {
    store().setInt(key, value);
    flush(Flush::WithAutosave);
    if (m == Mirror::Cloud) mirror(key, value);
}

float Prefs::loadFloat(const std::string& key, float defaultValue) { return store().getFloat(key, defaultValue); }

// Has no Mirror parameter, so a float saved here is always offered to the cloud record; a local
// float would need one added.
void Prefs::saveFloat(const std::string& key, float value) {
    store().setFloat(key, value);
    flush(Flush::WithAutosave);
    mirror(key, value);
}

// Splits the default the same way as a stored value, so each missing row falls back to its
// matching half and two missing rows join to the default again. The plain key is never read here.
int64_t Prefs::loadLong(const std::string& key, int64_t defaultValue) {
    const auto halves = PrefsEncoding::splitInt64(defaultValue);
    const int32_t low = store().getInt(key + LOW_BITS_SUFFIX, halves.low);
    const int32_t high = store().getInt(key + HIGH_BITS_SUFFIX, halves.high);
    return PrefsEncoding::joinInt64(low, high);
}

// One value becomes two int rows: 4294967298, which is 2^32 + 2, gives low 2 and high 1. Code that
// looks for or deletes such a value in the store must use both suffixed keys.
void Prefs::saveLong(const std::string& key, int64_t value, Mirror m) {
    const auto halves = PrefsEncoding::splitInt64(value);
    store().setInt(key + LOW_BITS_SUFFIX, halves.low);
    store().setInt(key + HIGH_BITS_SUFFIX, halves.high);
    // Flushed once, after both halves are set, so that no flush from here writes a new low half
    // beside an old high half.
    flush(Flush::WithAutosave);
    // The record gets the undivided number under the plain key, so its keys differ from the
    // store's rows for 64-bit values.
    if (m == Mirror::Cloud) mirror(key, value);
}

std::string Prefs::loadString(const std::string& key, const std::string& defaultValue) { return store().getString(key, defaultValue); }

// Also the last step of the list saves, which pass Flush::Always. As m comes after f, a local text
// has to name its flush mode too.
void Prefs::saveString(const std::string& key, const std::string& value, Flush f, Mirror m) {
    store().setString(key, value);
    flush(f);
    if (m == Mirror::Cloud) mirror(key, value);
}

std::vector<int32_t> Prefs::loadIntList(const std::string& key) {
    // A missing list is normal, as on a new profile, so it returns before the decoder and logs
    // nothing.
    if (!store().hasKey(key)) return {};
    auto result = PrefsEncoding::decodeIntList(store().getString(key));
    using enum PrefsEncoding::DecodeStatus;
    // A member of a local object is not moved implicitly on return; without std::move the vector
    // would be copied.
    if (result.status == Ok) return std::move(result.values);
    // The two warnings separate a list of another kind from text that failed to decode in some
    // other way; the caller gets the same empty list for both.
    if (result.status == WrongTag) {
        Log::warn(key + " is not a Int32 array");
    } else {
        Log::warn("Corrupt preference file for " + key);
    }
    // The stored text is left as it is, so it stays in the store until a save replaces it.
    return {};
}

// Through saveString the cloud record receives the encoded text, not the numbers, in the same form
// the AsString functions read and write.
void Prefs::saveIntList(const std::string& key, const std::vector<int32_t>& values) {
    saveString(key, PrefsEncoding::encodeIntList(values), Flush::Always);
}

// Two different results stand for a failed load: the fallback of defaultSize entries or an empty
// list, depending on the decode status. Callers that index the result must allow for the empty
// one.
std::vector<bool> Prefs::loadBoolList(const std::string& key, int32_t defaultSize, bool defaultValue) {
    // The clamp matters because a negative size cast to size_t becomes enormous: -1 would ask for
    // the largest possible count and the vector would throw. With it, -1 gives an empty fallback.
    const std::vector<bool> fallback(static_cast<size_t>(std::max(defaultSize, 0)), defaultValue);
    if (!store().hasKey(key)) return fallback;
    auto result = PrefsEncoding::decodeBoolList(store().getString(key));
    using enum PrefsEncoding::DecodeStatus;
    switch (result.status) {
        // The list keeps its stored length, which may be shorter or longer than defaultSize; it is
        // not padded or cut here.
        case Ok: return std::move(result.values);
        case WrongTag: Log::warn(key + " is not a boolean array"); return {};
        case BadLength: Log::warn("Corrupt preference file for " + key); return {};
        // Both cases leave the switch to reach the shared warning and the fallback below.
        case NotBase64:
        case Truncated: break;
    }
    // Text that is no list at all, or a count the block cannot hold, gives the caller's default so
    // that the notices find every entry they index.
    Log::warn("Corrupt preference file for " + key);
    return fallback;
}

// Encoded as text like the int lists, but by the bool encoder; reading it back with loadIntList
// would not give these values.
void Prefs::saveBoolList(const std::string& key, const std::vector<bool>& values) {
    saveString(key, PrefsEncoding::encodeBoolList(values), Flush::Always);
}

// ---- Looks ----

int32_t Prefs::loadSelectedCharacterId(int32_t defaultCharacterId) { return loadInt(SELECTED_CHARACTER, defaultCharacterId); }
void Prefs::saveSelectedCharacterId(int32_t id) { saveInt(SELECTED_CHARACTER, id); }
// Reads the same row as loadUnlockedCharactersAsString, decoded here and raw there, so a save
// through either form is seen by both.
std::vector<int32_t> Prefs::loadUnlockedCharacters() { return loadIntList(UNLOCKED_CHARACTERS); }
void Prefs::saveUnlockedCharacters(const std::vector<int32_t>& characters) { saveIntList(UNLOCKED_CHARACTERS, characters); }
std::string Prefs::loadUnlockedCharactersAsString() { return loadString(UNLOCKED_CHARACTERS, ""); }
// Stores the text without checking that it decodes; a bad one shows up only at the next
// loadUnlockedCharacters, as a warning and an empty list. Unlike the list save it flushes only
// with autosave on.
void Prefs::saveUnlockedCharactersAsString(const std::string& characters) { saveString(UNLOCKED_CHARACTERS, characters); }

// The caller supplies the default, and the id is not checked against the unlocked list here.
int32_t Prefs::loadSelectedShieldId(int32_t defaultId) { return loadInt(SELECTED_SHIELD, defaultId); }
void Prefs::saveSelectedShieldId(int32_t id) { saveInt(SELECTED_SHIELD, id); }
std::vector<int32_t> Prefs::loadUnlockedShieldsId() { return loadIntList(UNLOCKED_SHIELDS); }
void Prefs::saveUnlockedShieldsId(const std::vector<int32_t>& shields) { saveIntList(UNLOCKED_SHIELDS, shields); }
std::string Prefs::loadUnlockedShieldsAsString() { return loadString(UNLOCKED_SHIELDS, ""); }
// As with the characters, the text goes in unchecked and the flush follows autosave.
void Prefs::saveUnlockedShieldsAsString(const std::string& shields) { saveString(UNLOCKED_SHIELDS, shields); }

int32_t Prefs::loadSelectedTrailId(int32_t defaultId) { return loadInt(SELECTED_TRAIL, defaultId); }
void Prefs::saveSelectedTrailId(int32_t id) { saveInt(SELECTED_TRAIL, id); }
std::vector<int32_t> Prefs::loadUnlockedTrailsId() { return loadIntList(UNLOCKED_TRAILS); }
void Prefs::saveUnlockedTrailsId(const std::vector<int32_t>& trails) { saveIntList(UNLOCKED_TRAILS, trails); }
std::string Prefs::loadUnlockedTrailsAsString() { return loadString(UNLOCKED_TRAILS, ""); }
// Replaces the whole list, it does not merge: trails missing from the text are no longer unlocked.
void Prefs::saveUnlockedTrailsAsString(const std::string& trails) { saveString(UNLOCKED_TRAILS, trails); }

// ---- Sound and input ----

int32_t Prefs::loadSoundState() { return loadInt(SOUND_STATE, 1); }
// The state is stored unchecked, unlike the volumes below.
void Prefs::saveSoundState(int32_t state) { saveInt(SOUND_STATE, state); }

// Clamped on load as well as on save, since the row may hold a number that did not come through
// saveSoundVolume: a stored 150 reads as 100 and -5 as 0.
int32_t Prefs::loadSoundVolume() { return std::clamp(loadInt(SOUND_VOLUME, 100), 0, 100); }
void Prefs::saveSoundVolume(int32_t percent) { saveInt(SOUND_VOLUME, std::clamp(percent, 0, 100), Mirror::Local); }
int32_t Prefs::loadMusicVolume() { return std::clamp(loadInt(MUSIC_VOLUME, 100), 0, 100); }
void Prefs::saveMusicVolume(int32_t percent) { saveInt(MUSIC_VOLUME, std::clamp(percent, 0, 100), Mirror::Local); }
// On by default, yet a stored value other than 1 reads as false, because loadBool compares with 1.
bool Prefs::loadMuteWhenUnfocused() { return loadBool(MUTE_WHEN_UNFOCUSED, true); }
void Prefs::saveMuteWhenUnfocused(bool mute) { saveBool(MUTE_WHEN_UNFOCUSED, mute, Mirror::Local); }

namespace {
// Must keep containing 100, the fallback passed with it; a new size added here is accepted by both
// load and save.
constexpr std::array<int32_t, 2> TEXT_SIZES = {100, 130};

// A stored choice outside its list reads and saves as the fallback.
template <size_t N>
int32_t oneOf(int32_t value, const std::array<int32_t, N>& allowed, int32_t fallback) {
    // Falls back instead of rounding to the nearest entry: a text size of 120 becomes 100, not
    // 130. The fallback itself is not checked against the list.
    return std::find(allowed.begin(), allowed.end(), value) != allowed.end() ? value : fallback;
}
}  // namespace

bool Prefs::loadFullScreen() { return loadBool(FULL_SCREEN, false); }
void Prefs::saveFullScreen(bool fullScreen) { saveBool(FULL_SCREEN, fullScreen, Mirror::Local); }
int32_t Prefs::loadWindowScale() {
    // Checked on load too, so a row holding 125 reads as 100 and callers get one of the listed
    // scales.
    return oneOf(loadInt(WINDOW_SCALE, 100), WINDOW_SCALES, 100);
}
void Prefs::saveWindowScale(int32_t percent) {
    saveInt(WINDOW_SCALE, oneOf(percent, WINDOW_SCALES, 100), Mirror::Local);
}
// Asks for the row itself, because loadLanguage returns "en" both when English was chosen and when
// nothing was.
bool Prefs::isLanguageChosen() { return store().hasKey(LANGUAGE); }
std::string Prefs::loadLanguage() { return loadString(LANGUAGE, "en"); }
// The code is stored as given. Any save, even of the default language, makes isLanguageChosen true
// from then on.
void Prefs::saveLanguage(const std::string& code) { saveString(LANGUAGE, code, Flush::WithAutosave, Mirror::Local); }
bool Prefs::loadReducedMotion() { return loadBool(REDUCED_MOTION, false); }
void Prefs::saveReducedMotion(bool on) { saveBool(REDUCED_MOTION, on, Mirror::Local); }
bool Prefs::loadOneSwitch() { return loadBool(ONE_SWITCH, false); }
void Prefs::saveOneSwitch(bool on) { saveBool(ONE_SWITCH, on, Mirror::Local); }
bool Prefs::loadHighContrast() { return loadBool(HIGH_CONTRAST, false); }
void Prefs::saveHighContrast(bool on) { saveBool(HIGH_CONTRAST, on, Mirror::Local); }
int32_t Prefs::loadTextSize() { return oneOf(loadInt(TEXT_SIZE, 100), TEXT_SIZES, 100); }
// Filtered before storing, so an unlisted size overwrites the earlier choice with 100 rather than
// leaving it alone.
void Prefs::saveTextSize(int32_t percent) { saveInt(TEXT_SIZE, oneOf(percent, TEXT_SIZES, 100), Mirror::Local); }
int32_t Prefs::loadMusicState() { return loadInt(MUSIC_STATE, 1); }
void Prefs::saveMusicState(int32_t state) { saveInt(MUSIC_STATE, state); }

// Pass the number of notices the caller will index; it sets the length only when the fallback is
// used.
std::vector<bool> Prefs::loadNotificationMessages(int32_t defaultSize) { return loadBoolList(NOTIFICATION_MESSAGES, defaultSize, false); }
void Prefs::saveNotificationMessages(const std::vector<bool>& messages) { saveBoolList(NOTIFICATION_MESSAGES, messages); }
std::string Prefs::loadNotificationMessagesAsString() { return loadString(NOTIFICATION_MESSAGES, ""); }
void Prefs::saveNotificationMessagesAsString(const std::string& messages) { saveString(NOTIFICATION_MESSAGES, messages); }

int32_t Prefs::loadLocalNotificationsState() { return loadInt(LOCAL_NOTIFICATIONS_STATE, 0); }
void Prefs::saveLocalNotificationsState(int32_t state) { saveInt(LOCAL_NOTIFICATIONS_STATE, state); }
int32_t Prefs::loadInputMode() { return loadInt(INPUT_MODE, 0); }
void Prefs::saveInputMode(int32_t mode) { saveInt(INPUT_MODE, mode); }
int32_t Prefs::loadAskForControlMethod() { return loadInt(ASK_FOR_CONTROL_METHOD, 0); }
// Stores the count it is given; adding one per run is up to the caller.
void Prefs::saveAskForControlMethod(int32_t games) { saveInt(ASK_FOR_CONTROL_METHOD, games); }

// ---- Gifts and modes ----

bool Prefs::loadFacebookGiftReceived() { return loadBool(FACEBOOK_GIFT_RECEIVED, false); }
void Prefs::saveFacebookGiftReceived(bool value) { saveBool(FACEBOOK_GIFT_RECEIVED, value); }
bool Prefs::loadTwitterGiftReceived() { return loadBool(TWITTER_GIFT_RECEIVED, false); }
void Prefs::saveTwitterGiftReceived(bool value) { saveBool(TWITTER_GIFT_RECEIVED, value); }
// The default is taken from the clock at each call, so while nothing is stored the result moves
// forward with time. Use hasNextGiftTimestamp to tell that case from a stored moment.
int64_t Prefs::loadNextGiftTimestamp() { return loadLong(NEXT_GIFT_TIMESTAMP, DateTime::now()); }
void Prefs::saveNextGiftTimestamp(int64_t ticks) { saveLong(NEXT_GIFT_TIMESTAMP, ticks); }
bool Prefs::loadFirstRewardReceived() { return loadBool(FIRST_REWARD_RECEIVED, false); }
void Prefs::saveFirstRewardReceived(bool value) { saveBool(FIRST_REWARD_RECEIVED, value); }
// Looks for the suffixed rows, since saveLong never writes the plain key. Either half is enough to
// count as stored.
bool Prefs::hasNextGiftTimestamp() {
    // Static, so the two key texts are built on the first call only.
    static const std::string low = std::string(NEXT_GIFT_TIMESTAMP).append(LOW_BITS_SUFFIX);
    static const std::string high = std::string(NEXT_GIFT_TIMESTAMP).append(HIGH_BITS_SUFFIX);
    return store().hasKey(low) || store().hasKey(high);
}
bool Prefs::loadNextGiftTimestampIsUtc() { return loadBool(NEXT_GIFT_TIMESTAMP_UTC, false); }
void Prefs::saveNextGiftTimestampIsUtc(bool utc) { saveBool(NEXT_GIFT_TIMESTAMP_UTC, utc); }
std::string Prefs::loadGiftBookedReward() { return loadString(GIFT_BOOKED_REWARD, ""); }
// Writes to the store directly instead of through saveString, which keeps the reward out of the
// cloud record and lets an empty text remove the row.
void Prefs::saveGiftBookedReward(const std::string& json) {
    if (json.empty()) store().deleteKey(GIFT_BOOKED_REWARD);
    else store().setString(GIFT_BOOKED_REWARD, json);
    // Needed because the typed saves were bypassed. Inside a Transaction it is held back, so the
    // booking can land together with the other changes.
    flush(Flush::WithAutosave);
}

bool Prefs::loadUnlockHardMode() { return loadBool(UNLOCK_HARD_MODE, false); }
void Prefs::saveUnlockHardMode(bool value) { saveBool(UNLOCK_HARD_MODE, value); }
int32_t Prefs::loadUnlockHardModeProgres() { return loadInt(UNLOCK_HARD_MODE_PROGRESS, 0); }
// Overwrites whatever is stored; keeping only the best score is left to the caller.
void Prefs::saveUnlockHardModeProgress(int32_t progress) { saveInt(UNLOCK_HARD_MODE_PROGRESS, progress); }
bool Prefs::loadShowUnlockHardMode() { return loadBool(UNLOCK_HARD_MODE_SHOW, false); }
void Prefs::saveShowUnlockHardMode(bool show) { saveBool(UNLOCK_HARD_MODE_SHOW, show); }

bool Prefs::loadUnlockTimeAttack() { return loadBool(UNLOCK_TIME_ATTACK, false); }
void Prefs::saveUnlockTimeAttack(bool value) { saveBool(UNLOCK_TIME_ATTACK, value); }
float Prefs::loadUnlockTimeAttackProgres() { return loadFloat(UNLOCK_TIME_ATTACK_PROGRESS, 0.0f); }
// Stored as a float, while the hard mode progress is an int; the two must be read with their own
// loads.
void Prefs::saveUnlockTimeAttackProgress(float progress) { saveFloat(UNLOCK_TIME_ATTACK_PROGRESS, progress); }
bool Prefs::loadShowUnlockTimeAttack() { return loadBool(UNLOCK_TIME_ATTACK_SHOW, false); }
void Prefs::saveShowUnlockTimeAttack(bool show) { saveBool(UNLOCK_TIME_ATTACK_SHOW, show); }

bool Prefs::loadDontAskForLogin() { return loadBool(DONT_ASK_FOR_LOGIN, false); }
void Prefs::saveDontAskForLogin(bool value) { saveBool(DONT_ASK_FOR_LOGIN, value); }

// ---- Launch and pacing ----

int64_t Prefs::loadFirstGameLaunchTime() { return loadLong(FIRST_GAME_LAUNCH_TIME, DateTime::now()); }
// Until this is called, loadFirstGameLaunchTime returns the current time on every call, so no time
// appears to have passed since the launch.
void Prefs::saveFirstGameLaunchTime(int64_t ticks) { saveLong(FIRST_GAME_LAUNCH_TIME, ticks); }
// Gives three results: 1 with no row, 0 with a row that cannot be read, and otherwise the stored
// number. The unreadable test has to come first.
int32_t Prefs::loadFirstRun() {
    // A row that is there but cannot be read was written by an earlier run: the default would reset the first launch.
    return store().isUnreadable(FIRST_RUN) ? 0 : loadInt(FIRST_RUN, 1);
}
void Prefs::saveFirstRun(int32_t value) { saveInt(FIRST_RUN, value); }
bool Prefs::loadVisitedMainMenu() { return loadBool(VISITED_MAIN_MENU, false); }
void Prefs::saveVisitedMainMenu(bool isVisited) { saveBool(VISITED_MAIN_MENU, isVisited); }
int32_t Prefs::loadGamesWithoutGameOverPopup() { return loadInt(GAME_WITHOUT_GAME_OVER_COUNT, 0); }
void Prefs::saveGamesWithoutGameOverPopup(int32_t count) { saveInt(GAME_WITHOUT_GAME_OVER_COUNT, count); }
// True when missing, so the prompt counts as available until a save turns it off.
bool Prefs::loadRateUsAvailable() { return loadBool(RATE_US_AVAILABLE, true); }
void Prefs::saveRateUsAvailable(bool isAvailable) { saveBool(RATE_US_AVAILABLE, isAvailable); }
int32_t Prefs::loadRateUsGameDelayCount() { return loadInt(RATE_US_GAME_DELAY_COUNT, 0); }
void Prefs::saveRateUsGameDelayCount(int32_t count) { saveInt(RATE_US_GAME_DELAY_COUNT, count, Mirror::Local); }
int32_t Prefs::loadGamesWithoutAds() { return loadInt(GAME_WITHOUT_ADS_COUNT, 0); }
void Prefs::saveGamesWithoutAds(int32_t count) { saveInt(GAME_WITHOUT_ADS_COUNT, count, Mirror::Local); }
int64_t Prefs::loadNextAdTime() { return loadLong(NEXT_AD, 0); }
// Writes the two suffixed rows like any 64-bit value, but the cloud record gets nothing.
void Prefs::saveNextAdTime(int64_t ticks) { saveLong(NEXT_AD, ticks, Mirror::Local); }

// ---- Shop and skills ----

int32_t Prefs::loadSkillLevel(const std::string& skillName) { return loadInt(SKILL_LEVEL_PREFIX + skillName, 0); }
// The name becomes part of the key, so renaming a skill starts it again at level 0: "bomb" is kept
// under "skill_level_bomb".
void Prefs::saveSkillLevel(const std::string& skillName, int32_t level) { saveInt(SKILL_LEVEL_PREFIX + skillName, level); }
int64_t Prefs::loadSkillsBoostTimestamp() { return loadLong(SKILL_BOOST_TIMESTAMP, 0); }
void Prefs::saveSkillsBoostTimestamp(int64_t timestamp) { saveLong(SKILL_BOOST_TIMESTAMP, timestamp); }
int32_t Prefs::loadShieldCount() { return loadInt(SHIELD_COUNT, 0); }
void Prefs::saveShieldCount(int32_t count) { saveInt(SHIELD_COUNT, count); }
// The start value is only returned, not stored, so a different one at the next call changes the
// result until saveBoostCount runs.
int32_t Prefs::loadBoostCount(int32_t startValue) { return loadInt(BOOST_COUNT, startValue); }
void Prefs::saveBoostCount(int32_t count) { saveInt(BOOST_COUNT, count); }
int32_t Prefs::loadDiamonds() { return loadInt(DIAMONDS, 0); }
// Replaces the total and checks no range; adding, spending and keeping it from going below zero
// are the caller's work.
void Prefs::saveDiamonds(int32_t amount) { saveInt(DIAMONDS, amount); }
int32_t Prefs::loadXp() { return loadInt(USER_XP, 0); }
void Prefs::saveXp(int32_t amount) { saveInt(USER_XP, amount); }
int32_t Prefs::loadGiveLevelReward() { return loadInt(GIVE_LEVEL_REWARD, 0); }
void Prefs::saveGiveLevelReward(int32_t levelNo) { saveInt(GIVE_LEVEL_REWARD, levelNo); }

// ---- Records ----

int32_t Prefs::loadHighscore(int32_t gameMode) { return loadInt(HIGHSCORE_PREFIX + std::to_string(gameMode), 0); }
// Writes without comparing: mode 3 with score 120 sets "highscore_3" to 120 even if the row held
// 200.
void Prefs::saveHighscore(int32_t gameMode, int32_t score) { saveInt(HIGHSCORE_PREFIX + std::to_string(gameMode), score); }
// The default is an empty JSON object, so a caller can parse the result even before the first
// record.
std::string Prefs::loadTimeRecords() { return loadString(TIME_RECORDS, "{}"); }
void Prefs::saveTimeRecords(const std::string& value) { saveString(TIME_RECORDS, value); }
int32_t Prefs::loadAchievementProgress(int32_t achievementType) {
    return loadInt(ACHIEVEMENT_CATEGORY_PREFIX + std::to_string(achievementType), 0);
}
// Keyed by the number, so renumbering the event types would attach stored progress to the wrong
// ones.
void Prefs::saveAchievementProgress(int32_t achievementType, int32_t value) {
    saveInt(ACHIEVEMENT_CATEGORY_PREFIX + std::to_string(achievementType), value);
}
int32_t Prefs::loadAchievementConfirmedSteps(const std::string& achievementId) {
    return loadInt(ACHIEVEMENT_PREFIX + achievementId + "_confirmed", 0);
}
// For an id "a1" the row is "achievement_a1_confirmed". It is separate from the _steps and
// _unlocked rows, and saving one of the three does not update the others.
void Prefs::saveAchievementConfirmedSteps(const std::string& achievementId, int32_t steps) {
    saveInt(ACHIEVEMENT_PREFIX + achievementId + "_confirmed", steps, Mirror::Local);
}
int32_t Prefs::loadAchievementSteps(const std::string& achievementId) {
    return loadInt(ACHIEVEMENT_PREFIX + achievementId + "_steps", 0);
}
void Prefs::saveAchievementSteps(const std::string& achievementId, int32_t steps) {
    saveInt(ACHIEVEMENT_PREFIX + achievementId + "_steps", steps, Mirror::Local);
}
bool Prefs::loadAchievementUnlocked(const std::string& achievementId) {
    return loadBool(ACHIEVEMENT_PREFIX + achievementId + "_unlocked", false);
}
// Does not touch the step count; a caller that unlocks by reaching the target saves both.
void Prefs::saveAchievementUnlocked(const std::string& achievementId, bool unlocked) {
    saveBool(ACHIEVEMENT_PREFIX + achievementId + "_unlocked", unlocked, Mirror::Local);
}
// Mission and tutorial ids are used as bare keys in the same store, so they must differ from each
// other as well as from the fixed keys.
int32_t Prefs::loadMissionProgress(const std::string& missionId) { return loadInt(missionId, 0); }
void Prefs::saveMissionProgress(const std::string& missionId, int32_t progress) { saveInt(missionId, progress); }
std::string Prefs::loadCollectedMissions() { return loadString(COLLECTED_MISSIONS, ""); }
void Prefs::saveCollectedMissions(const std::string& value) { saveString(COLLECTED_MISSIONS, value); }
// A missing row means the step is still to be shown, so a new tutorial step needs no setup; saving
// false ends it.
bool Prefs::loadTutorialStepState(const std::string& tutorialId) { return loadBool(tutorialId, true); }
void Prefs::saveTutorialStepState(const std::string& tutorialId, bool isActive) { saveBool(tutorialId, isActive); }
std::string Prefs::loadApp42PlayerName() { return loadString(APP42_PLAYER_NAME, ""); }
void Prefs::saveApp42PlayerName(const std::string& name) { saveString(APP42_PLAYER_NAME, name); }
std::string Prefs::loadPlayingTime() { return loadString(PLAYING_TIME, "0"); }
// Stored as text without parsing, so the caller is responsible for passing a valid decimal number.
void Prefs::savePlayingTime(const std::string& milis) { saveString(PLAYING_TIME, milis); }

}  // namespace zv
