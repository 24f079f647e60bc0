#pragma once
// The game's one gateway to the game services: signing the player in and the platform achievements.
// It owns the authored list of achievements (AchievementsFactory) and their stored counters
// (AchievementsHelper), and reports progress to a GameServices platform by one rule:
//
//   updateAchievements(type, updateValue, valueToAdd): a counted event (updateValue) adds valueToAdd
//   to its category's counter and reports the new counter; a standing (a best score, a run's diamonds)
//   reports valueToAdd itself. Each achievement of the category not yet done is then reported: an
//   incremental one with the steps the platform has not yet confirmed (so the platform's count equals
//   the counter, however often it is reported and however many times the game starts), any other one at
//   100 percent once the value reaches its target.
//
// What the platform confirmed is kept per achievement ("achievement_<id>_confirmed", a local key).
// One manager serves the whole program: the first one made registers as the scene's SocialManager and
// is kept across reloads; a later one removes itself. The platform is the local profile's
// (LocalGameServices) unless one is set. Main thread only.

#include "achievements/AchievementsFactory.h"
#include "achievements/AchievementsHelper.h"
#include "platform/scene/Component.h"
#include "social/GameServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace zv {

class SocialManager : public Component {
    ZV_COMPONENT(SocialManager)
public:
    // Where the authored list is (under the assets folder).
    std::string achievementsFile = "content/achievements.json";

    // Fields: achievements (the list's file).
    void load(FieldReader& r) override;
    // Registers, reads the list, loads the counters, and signs in unless the player said not to.
    void awake() override;

    // Replaces the platform (tests; a later online service). Call before or after awake.
    void setGameServices(std::unique_ptr<GameServices> services);

    bool isSignedIn() const { return services_ && services_->isSignedIn(); }
    // Signs in; a failure stops the automatic sign-in at later starts ("dont_ask_for_login").
    void login();
    // Signs out (only when signed in); the next start signs in again.
    void logout();

    // See above. A type that is not counted ignores updateValue's addition but is still reported.
    void updateAchievements(AchievementEventType achievementType, bool updateValue, int32_t valueToAdd);
    // The same by the type's name, as the run's events carry it; an unknown name is logged and dropped.
    void updateAchievements(const std::string& achievementType, bool updateValue, int32_t valueToAdd);
    // Reports one achievement at currentValue (nothing while signed out).
    void reportAchievementProgress(AchievementModel& model, int32_t currentValue);

    AchievementsFactory& achievementsFactory() { return factory_; }
    // Null until the manager has woken.
    AchievementsHelper* achievementsHelper() { return helper_.get(); }

    // How far an achievement stands as this machine knows it: current (0..target; for an incremental
    // one its counter or the confirmed steps, for another one 0 or the target) and whether it is done.
    struct Standing {
        int32_t current = 0;
        int32_t target = 1;
        bool done = false;
    };
    Standing standingOf(const AchievementModel& model) const;

private:
    void confirmSteps(const std::string& id, int32_t steps);

    AchievementsFactory factory_;
    std::unique_ptr<AchievementsHelper> helper_;
    std::unique_ptr<GameServices> services_;
    // Steps asked for and not yet answered, by id: a second report before the answer sends only the rest.
    std::map<std::string, int32_t> inFlight_;
};

}  // namespace zv
