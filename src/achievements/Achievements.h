#pragma once
// The two mode unlocks: Hard by a score in one run, Time Attack by reaching a line fast enough. Their
// parameters, and the prices the main menu asks instead, are content (the "unlock" object of
// assets/content/achievements.json). The rules hear the run's new lines and ends through its events;
// the main menu reads them (isFinished, progress, isPending) to show the mode buttons.
//
// Owned by the game scene's run (one per scene), which registers it as the scene's Achievements.

#include "achievements/AchievementHardMode.h"
#include "achievements/AchievementTimeAttack.h"
#include "platform/scene/Handle.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class RunContext;

class Achievements {
public:
    int32_t unlockHardModeLine = 50;
    int32_t unlockHardModeCost = 500;
    int32_t unlockTimeAttackLine = 40;
    float unlockTimeAttackMaxTime = 20;
    int32_t unlockTimeAttackCost = 300;

    // Reads the parameters (a path under the assets folder; a missing or malformed value is a content
    // error and keeps its default), then makes both rules from the store.
    void load(const std::string& file = "content/achievements.json");
    // Hears the run's new lines (with the run's time) and its ends for as long as owner lives.
    void attach(RunContext& run, ObjectHandle owner);
    // Passes the event to both rules.
    void handleEvent(const AchievementEvent& event);

    // The rules (made from the store with the defaults when nothing was loaded).
    AchievementHardMode& getHardModeAchievement();
    AchievementTimeAttack& getTimeAttackAchievement();

private:
    void makeRules();

    std::unique_ptr<AchievementHardMode> hardModeAchievement_;
    std::unique_ptr<AchievementTimeAttack> timeAttackAchievement_;
};

}  // namespace zv
