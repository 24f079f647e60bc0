#include "achievements/AchievementHardMode.h"

#include "achievements/EndGameAchievementEvent.h"
#include "progress/Prefs.h"

namespace zv {

AchievementHardMode::AchievementHardMode(int32_t targetScore) : targetScore(targetScore) {
    id = "unlock_hard_mode";
    isFinished = Prefs::loadUnlockHardMode();
    progress = isFinished ? targetScore : Prefs::loadUnlockHardModeProgres();
}

bool AchievementHardMode::isPending() const { return Prefs::loadShowUnlockHardMode(); }

bool AchievementHardMode::handleEvent(const AchievementEvent& event) {
    if (isFinished || event.type != AchievementEventType::EndGame) return false;
    // Once the feat is done the main menu owes its pop-up; a second feat before it shows is no second one.
    if (isPending()) return false;
    const int32_t s = static_cast<const EndGameAchievementEvent&>(event).score();
    if (s > progress) {
        progress = s;
        Prefs::saveUnlockHardModeProgress(progress);
    }
    if (s < targetScore) return false;
    Prefs::saveShowUnlockHardMode(true);
    return true;
}

void AchievementHardMode::unlock() {
    isFinished = true;
    progress = targetScore;
    Prefs::saveUnlockHardMode(true);
}

}  // namespace zv
