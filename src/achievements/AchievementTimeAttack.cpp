/*
 * Turns the arrival at one line of a run into a stored offer of the mode. A fast enough arrival
 * sets only the show flag; the rule counts as finished once unlock() is called, so pending and
 * finished are separate stored states.
 */
#include "achievements/AchievementTimeAttack.h"

#include "achievements/NewLineEvent.h"
#include "progress/Prefs.h"

namespace zv {

AchievementTimeAttack::AchievementTimeAttack(int32_t targetLine, float targetTime)
    : targetLine(targetLine), targetTime(targetTime) {
    id = "unlock_time_attack";
    isFinished = Prefs::loadUnlockTimeAttack();
    if (!isFinished) progress = Prefs::loadUnlockTimeAttackProgres();
}

bool AchievementTimeAttack::isPending() const { return Prefs::loadShowUnlockTimeAttack(); }

bool AchievementTimeAttack::handleEvent(const AchievementEvent& event) {
    if (isFinished || event.type != AchievementEventType::NewLine) return false;
    const auto& line = static_cast<const NewLineEvent&>(event);
    if (line.lineNumber != targetLine || isPending()) return false;
    const float t = line.time;
    // The first arrival is stored even when slow. With a targetTime of 20, reaching the line at
    // 25.0 keeps 25.0 and returns false; a later 19.5 replaces it and sets the flag.
    if (progress <= 0 || t < progress) {
        progress = t;
        Prefs::saveUnlockTimeAttackProgress(progress);
    }
    if (t > targetTime) return false;
    Prefs::saveShowUnlockTimeAttack(true);
    return true;
}

void AchievementTimeAttack::unlock() {
    isFinished = true;
    Prefs::saveUnlockTimeAttack(true);
}

}  // namespace zv
