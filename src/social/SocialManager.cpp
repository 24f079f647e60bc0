/*
 * Turns the game's achievement events into reports to a GameServices platform and remembers what
 * the platform accepted. An event goes from updateAchievements, through the stored counter if it
 * is a counted one, to reportAchievementProgress; the platform's answer comes back in a callback
 * that writes the confirmed steps and marks the model done. For incremental achievements the steps
 * sent are the counter less the steps confirmed in Prefs and those in flight in memory. Events
 * have an effect only after awake, which loads the list and makes the counters.
 */
#include "social/SocialManager.h"

#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"
#include "social/LocalGameServices.h"

#include <algorithm>
#include <cmath>

namespace zv {

ZV_REGISTER_COMPONENT(SocialManager)

void SocialManager::load(FieldReader& r) { r.read("achievements", achievementsFile); }

void SocialManager::awake() {
    // A refused registration ends here with helper_ still null, and updateAchievements does
    // nothing without it.
    if (!gameObject().scene().addService(*this, Services::Lifetime::Session)) return;
    factory_.load(achievementsFile);
    helper_ = std::make_unique<AchievementsHelper>();
    // A platform set before awake is kept. The local one learns targets through this lookup, where
    // an unknown or non-incremental id gives 0 and is refused.
    if (!services_) {
        services_ = std::make_unique<LocalGameServices>([this](const std::string& id) {
            const AchievementModel* m = factory_.find(id);
            return m && m->incremental ? m->value : 0;
        });
    }
    if (!Prefs::loadDontAskForLogin()) login();
}

void SocialManager::setGameServices(std::unique_ptr<GameServices> services) {
    services_ = std::move(services);
    inFlight_.clear();
}

void SocialManager::login() {
    if (!services_) return;
    services_->signIn([](bool ok) {
        if (ok) {
            Log::info("Auth to social success");
            return;
        }
        Log::info("Auth to social failed");
        Prefs::saveDontAskForLogin(true);
    });
}

void SocialManager::logout() {
    if (!isSignedIn()) return;
    services_->signOut();
    Prefs::saveDontAskForLogin(false);
}

void SocialManager::updateAchievements(const std::string& achievementType, bool updateValue, int32_t valueToAdd) {
    auto type = AchievementEventTypes::fromName(achievementType);
    if (!type) {
        Log::warn("SocialManager: no achievement event type '{}'; the report is dropped", achievementType);
        return;
    }
    updateAchievements(*type, updateValue, valueToAdd);
}

void SocialManager::updateAchievements(AchievementEventType achievementType, bool updateValue, int32_t valueToAdd) {
    if (!helper_) return;
    // A diamond may move a counter and three achievements: one flush for all of it, not one per key.
    struct Batch {
        // The initializer copies the old setting before the constructor turns it off. The
        // destructor restores it before asking for the flush, whichever way the function ends.
        bool autosave = Prefs::autosave;
        Batch() { Prefs::autosave = false; }
        ~Batch() {
            Prefs::autosave = autosave;
            Prefs::flushIfAutosave();
        }
    } batch;
    int32_t value = valueToAdd;
    if (updateValue) {
        helper_->increaseAchievementValue(achievementType, valueToAdd);
        value = helper_->getCurrentValueByType(achievementType);
    }
    for (AchievementModel* model : factory_.byCategory(achievementType)) {
        if (model->status) continue;
        // A one-shot achievement waits for its target; an incremental one goes on, as any new
        // steps count.
        if (!model->incremental && value < model->value) continue;
        reportAchievementProgress(*model, value);
    }
}

void SocialManager::reportAchievementProgress(AchievementModel& model, int32_t currentValue) {
    if (!isSignedIn()) return;
    const std::string id = model.getAchievementId();
    const int32_t target = model.value;
    const int32_t confirmed = Prefs::loadAchievementConfirmedSteps(id);
    // Done in an earlier run of the program: the platform has it, and needs no repeat.
    if (confirmed >= target) {
        model.status = true;
        return;
    }
    if (!model.incremental) {
        // A direct call may come below the target: 30 of 40 reports 75 percent, and nothing is
        // stored as confirmed.
        const double percent = currentValue >= target ? 100.0 : std::clamp(100.0 * currentValue / target, 0.0, 100.0);
        const bool completes = currentValue >= target;
        services_->reportProgress(id, percent, [this, id, target, completes](bool ok) {
            if (!ok) {
                Log::info("SocialManager: the report of '{}' failed", id);
                return;
            }
            if (!completes) return;
            Prefs::saveAchievementConfirmedSteps(id, target);
            if (AchievementModel* m = factory_.find(id)) m->status = true;
        });
        return;
    }
    // The platform adds what it is sent: send only what it has not yet counted.
    const int32_t total = std::clamp(currentValue, 0, target);
    int32_t& pending = inFlight_[id];
    // With a target of 100, a counter of 30, 10 confirmed and 5 in flight, 15 are sent.
    const int32_t steps = total - confirmed - pending;
    if (steps <= 0) return;
    // Added before the call, because a platform may answer inside it. The callback takes the steps
    // off even on failure, so that the next report sends them again.
    pending += steps;
    services_->incrementAchievement(id, steps, [this, id, steps](bool ok) {
        int32_t& waiting = inFlight_[id];
        waiting = std::max(0, waiting - steps);
        if (!ok) {
            Log::info("SocialManager: adding {} steps to '{}' failed", steps, id);
            return;
        }
        confirmSteps(id, steps);
    });
}

void SocialManager::confirmSteps(const std::string& id, int32_t steps) {
    AchievementModel* m = factory_.find(id);
    const int32_t target = m ? m->value : INT32_MAX;
    // Summed in 64 bits so that it cannot overflow before the cap: 95 confirmed plus 10 at a
    // target of 100 stores 100.
    const int32_t confirmed = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(Prefs::loadAchievementConfirmedSteps(id)) + steps, target));
    Prefs::saveAchievementConfirmedSteps(id, confirmed);
    if (m && confirmed >= target) m->status = true;
}

SocialManager::Standing SocialManager::standingOf(const AchievementModel& model) const {
    Standing s;
    s.target = model.value;
    const int32_t confirmed = Prefs::loadAchievementConfirmedSteps(model.getAchievementId());
    s.done = model.status || confirmed >= model.value;
    if (model.incremental) {
        const int32_t counter = helper_ ? helper_->getCurrentValueByType(model.category) : 0;
        // The larger record wins: 20 confirmed against a counter of 12 shows 20.
        s.current = std::clamp(std::max(confirmed, counter), 0, model.value);
    } else {
        s.current = s.done ? model.value : 0;
    }
    if (s.done) s.current = model.value;
    return s;
}

}  // namespace zv
