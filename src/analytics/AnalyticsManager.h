#pragma once
// What players do, told to the analytics service as named events with small sets of parameters: one
// operation per thing the game reports, each with its event's name and parameters fixed here.
//
// One manager serves the whole program: the first one constructed is the app's (App::services(), a
// session service, so a later one is refused and stays unused) until it is destroyed. Callers find it
// with App::services().find<AnalyticsManager>() and do without it when there is none (tests, tools).
//
// A development build sends no event that carries parameters (they would pollute the figures); the
// events without parameters go out in every build. The game scene says which build it is
// (setDevBuild) when it wakes. Main thread only.

#include "platform/core/Json.h"
#include "platform/services/AnalyticsJournal.h"
#include "progress/DiamondsModel.h"
#include "run/EndGameEvent.h"

#include <cstdint>
#include <string>

namespace zv {

class AnalyticsManager {
public:
    // folder: where the journal of events is kept; empty: the app's data folder.
    explicit AnalyticsManager(std::string folder = {});
    ~AnalyticsManager();
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    void setDevBuild(bool devBuild) { devBuild_ = devBuild; }
    bool isDevBuild() const { return devBuild_; }

    // "start_game" with the run's setup ("character", "trail", "game_mode", "control_method", "shield").
    void handleStartGameEvent(const OrderedJson& data);
    // "end_game." + the mode's name, with the run's end statistics.
    void handleEndGameEvent(const EndGameEvent& endGameEvent);
    // "mission_completed" with {"mission_id": ...}.
    void handleMissionCompletedEvent(const OrderedJson& data);
    // "unlock_character", "unlock_trail", "unlock_shield": an item unlocked on the customise screen.
    void handleUnlockCharacter();
    void handleUnlockTrail();
    void handleUnlockShield();
    // "upgrade_skill": the skill's name and its level after the upgrade.
    void handleUpgradeSkill(const std::string& skill, int32_t level);
    // "power_up_skills": how the power-up was paid, "video" or "diamonds".
    void handlePowerUpSkills(const std::string& currency);
    void handleOpenRateUsEvent();
    void handleOpenLeaderboardsEvent();
    void handleOpenAchievementsEvent();
    // "open_gift": giftType is the gift type's name ("Free", "Facebook", "Twitter", "Video"); it is sent as
    // "free", "fb", "twitter", "ads", and any other type as "unknown".
    void handleOpenGift(const std::string& giftType);
    // "game_mode_unlock.hard" / "game_mode_unlock.time_attack": method "achievement" or "diamonds".
    void handleUnlockHard(const std::string& method);
    void handleUnlockTimeAttack(const std::string& method);
    // "diamond_sink": amount diamonds spent on sink (sent by the sink's name).
    void handleDiamondSink(int32_t amount, DiamondsModel::Sink sink);
    // "double_reward": what was doubled after a video, "diamonds" (results) or "gift".
    void handleDoubleReward(const std::string& type);
    void handleShareScore();
    void handleConnectFacebook();
    // "ad_placement" with {"placement_id": ...}.
    void handleAdPlacementEvent(const std::string& placementId);

    // Any event: by name only (every build), or with parameters (not in a development build).
    void sendCustomEvent(const std::string& eventName);
    void sendCustomEvent(const std::string& eventName, const OrderedJson& parameters);

private:
    AnalyticsJournal journal_;
    bool devBuild_ = false;
};

}  // namespace zv
