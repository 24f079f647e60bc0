/*
 * Builds the two mode unlock rules from authored parameters and feeds them from a run. load()
 * fills the parameters and makes the rules, attach() turns the run's signals into achievement
 * events, and handleEvent() hands each event to both rules, which sort out by type what concerns
 * them. The getters make the rules on first use, so events work without a load().
 */
#include "achievements/Achievements.h"

#include "achievements/EndGameAchievementEvent.h"
#include "achievements/NewLineEvent.h"
#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/scene/FieldReader.h"
#include "run/RunContext.h"

namespace zv {

void Achievements::load(const std::string& file) {
    const std::string path = Assets::path(file);
    auto j = loadJsonFile(path);
    // A missing "unlock" key yields a null value here, so the is_object() test below covers both
    // an absent and a mistyped entry.
    const Json* unlock = j && j->is_object() ? &(*j)["unlock"] : nullptr;
    if (!unlock || !unlock->is_object()) {
        Content::countError();
        Log::error("{}: unlock: expected an object with the mode unlocks' lines, time and prices", path);
    } else {
        ContentContext ctx{path, "unlock", nullptr, nullptr};
        FieldReader r(*unlock, ctx, "Achievements");
        r.read("unlockHardModeLine", unlockHardModeLine);
        r.read("unlockHardModeCost", unlockHardModeCost);
        r.read("unlockTimeAttackLine", unlockTimeAttackLine);
        r.readAtLeast("unlockTimeAttackMaxTime", unlockTimeAttackMaxTime, 0);
        r.read("unlockTimeAttackCost", unlockTimeAttackCost);
    }
    // Runs after an error too. The rules copy their targets when made, so changing a parameter
    // later has no effect on them until this runs again.
    makeRules();
}

// Replaces both rules, so references taken from the getters before a load() no longer hold after
// it.
void Achievements::makeRules() {
    hardModeAchievement_ = std::make_unique<AchievementHardMode>(unlockHardModeLine);
    timeAttackAchievement_ = std::make_unique<AchievementTimeAttack>(unlockTimeAttackLine, unlockTimeAttackMaxTime);
}

void Achievements::attach(RunContext& run, ObjectHandle owner) {
    RunContext* r = &run;
    // The timer is read when the line is reached, not at subscription, so the event carries the
    // time of arrival.
    run.events().lineReached.subscribe(owner, [this, r](int32_t line) { handleEvent(NewLineEvent(line, r->getRunTimer())); });
    run.events().runReported.subscribe(owner, [this](const EndGameEvent& e) { handleEvent(EndGameAchievementEvent(e)); });
}

void Achievements::handleEvent(const AchievementEvent& event) {
    getHardModeAchievement().handleEvent(event);
    getTimeAttackAchievement().handleEvent(event);
}

AchievementHardMode& Achievements::getHardModeAchievement() {
    if (!hardModeAchievement_) makeRules();
    return *hardModeAchievement_;
}

AchievementTimeAttack& Achievements::getTimeAttackAchievement() {
    if (!timeAttackAchievement_) makeRules();
    return *timeAttackAchievement_;
}

}  // namespace zv
