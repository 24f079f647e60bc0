#include "social/LocalGameServices.h"

#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

void LocalGameServices::signIn(Done done) {
    signedIn_ = true;
    if (done) done(true);
}

void LocalGameServices::reportProgress(const std::string& achievementId, double percent, Done done) {
    const bool ok = signedIn_ && !achievementId.empty();
    // A platform keeps an unlock once made: a later, lower report changes nothing.
    if (ok && percent >= 100 && !Prefs::loadAchievementUnlocked(achievementId))
        Prefs::saveAchievementUnlocked(achievementId, true);
    if (done) done(ok);
}

void LocalGameServices::incrementAchievement(const std::string& achievementId, int32_t steps, Done done) {
    const int32_t target = targetOf_ ? targetOf_(achievementId) : 0;
    const bool ok = signedIn_ && target > 0 && steps > 0;
    if (ok) {
        // The platform counts up to the target and no further.
        const int32_t before = Prefs::loadAchievementSteps(achievementId);
        const int32_t after = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(before) + steps, target));
        if (after != before) Prefs::saveAchievementSteps(achievementId, after);
        if (after >= target && !Prefs::loadAchievementUnlocked(achievementId)) Prefs::saveAchievementUnlocked(achievementId, true);
    }
    if (done) done(ok);
}

}  // namespace zv
