/*
 * Turns the things the game reports into named events and hands them to the journal. The handlers
 * only choose a name and parameters; each ends in one of the two sendCustomEvent() overloads,
 * which decide whether the event goes out. Both stay silent during the demonstration run, and the
 * overload with parameters also in a development build.
 */
#include "analytics/AnalyticsManager.h"

#include "platform/services/App.h"
#include "run/AttractMode.h"

#include <utility>

namespace zv {

namespace {

// The match is exact, including case: "Video" gives "ads", but "video" gives "unknown".
const char* giftTypeEventName(const std::string& giftType) {
    if (giftType == "Free") return "free";
    if (giftType == "Facebook") return "fb";
    if (giftType == "Twitter") return "twitter";
    if (giftType == "Video") return "ads";
    return "unknown";
}

}  // namespace

AnalyticsManager::AnalyticsManager(std::string folder) : journal_(std::move(folder)) {
    // A second manager never takes over from the first.
    App::services().add(*this, {}, Services::Lifetime::Session);
}

AnalyticsManager::~AnalyticsManager() { App::services().remove(*this); }

void AnalyticsManager::handleStartGameEvent(const OrderedJson& data) { sendCustomEvent("start_game", data); }

void AnalyticsManager::handleEndGameEvent(const EndGameEvent& endGameEvent) {
    // The mode is part of the event's name, not a parameter, so each mode is counted as its own
    // event and renaming a mode renames its event.
    sendCustomEvent("end_game." + endGameEvent.gameModeName, endGameEvent.data);
}

void AnalyticsManager::handleMissionCompletedEvent(const OrderedJson& data) { sendCustomEvent("mission_completed", data); }

void AnalyticsManager::handleUnlockCharacter() { sendCustomEvent("unlock_character"); }
void AnalyticsManager::handleUnlockTrail() { sendCustomEvent("unlock_trail"); }
void AnalyticsManager::handleUnlockShield() { sendCustomEvent("unlock_shield"); }

void AnalyticsManager::handleUpgradeSkill(const std::string& skill, int32_t level) {
    sendCustomEvent("upgrade_skill", {{"skill", skill}, {"level", level}});
}

void AnalyticsManager::handlePowerUpSkills(const std::string& currency) {
    // The double braces matter: they build an object with one key, while a single pair of braces
    // would build a list of two strings.
    sendCustomEvent("power_up_skills", {{"currency", currency}});
}

void AnalyticsManager::handleOpenRateUsEvent() { sendCustomEvent("open_rate_us"); }
void AnalyticsManager::handleOpenLeaderboardsEvent() { sendCustomEvent("open_leaderboards"); }
void AnalyticsManager::handleOpenAchievementsEvent() { sendCustomEvent("open_achievements"); }

void AnalyticsManager::handleOpenGift(const std::string& giftType) {
    sendCustomEvent("open_gift", {{"type", giftTypeEventName(giftType)}});
}

void AnalyticsManager::handleUnlockHard(const std::string& method) {
    sendCustomEvent("game_mode_unlock.hard", {{"method", method}});
}

void AnalyticsManager::handleUnlockTimeAttack(const std::string& method) {
    sendCustomEvent("game_mode_unlock.time_attack", {{"method", method}});
}

void AnalyticsManager::handleDiamondSink(int32_t amount, DiamondsModel::Sink sink) {
    sendCustomEvent("diamond_sink", {{"amount", amount}, {"sink", DiamondsModel::sinkName(sink)}});
}

void AnalyticsManager::handleDoubleReward(const std::string& type) {
    sendCustomEvent("double_reward", {{"type", type}});
}

void AnalyticsManager::handleShareScore() { sendCustomEvent("share_score"); }
void AnalyticsManager::handleConnectFacebook() { sendCustomEvent("connect_facebook"); }

void AnalyticsManager::handleAdPlacementEvent(const std::string& placementId) {
    sendCustomEvent("ad_placement", {{"placement_id", placementId}});
}

// Nothing the demonstration run behind the menu does is a player's doing.
void AnalyticsManager::sendCustomEvent(const std::string& eventName) {
    if (AttractMode::active) return;
    journal_.sendEvent(eventName);
}

void AnalyticsManager::sendCustomEvent(const std::string& eventName, const OrderedJson& parameters) {
    // This overload alone tests devBuild_, so giving a parameter to an event that had none also
    // silences it in development builds. The flag starts false: until setDevBuild(true) is called,
    // these events go out.
    if (devBuild_ || AttractMode::active) return;
    journal_.sendEvent(eventName, parameters);
}

}  // namespace zv
