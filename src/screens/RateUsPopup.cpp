/*
 * Decides from stored preferences whether the rating prompt may open, and stores the answers that
 * end it for good. tryOpenRateUsPopup() tests the availability, the score, the time since the
 * first launch and the number of games, and the first test that fails stops it. The click handlers
 * act only while the pop-up is shown.
 */
#include "screens/RateUsPopup.h"

#include "analytics/AnalyticsManager.h"
#include "audio/AudioManager.h"
#include "platform/core/DateTime.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "progress/Prefs.h"
#include "screens/GameMenuController.h"

namespace zv {

ZV_REGISTER_COMPONENT(RateUsPopup)

void RateUsPopup::load(FieldReader& r) {
    Popup::load(r);
    r.readComponent("menuController", menuController);
    r.readObject("rateButton", rateButton);
    r.readObject("laterButton", laterButton);
    r.readObject("neverButton", neverButton);
    r.read("firstRateUsDelayInMinutes", firstRateUsDelayInMinutes);
    r.read("firstRateUsDelayGameCount", firstRateUsDelayGameCount);
}

void RateUsPopup::awake() {
    onButtonClick(rateButton, [this] { rateUsButtonClick(); });
    onButtonClick(laterButton, [this] { laterButtonClick(); });
    onButtonClick(neverButton, [this] { neverButtonClick(); });
    gameObject().setActive(false);
}

bool RateUsPopup::isRateUsAvaliable() const { return Prefs::loadRateUsAvailable(); }

bool RateUsPopup::tryOpenRateUsPopup(int32_t score) {
    if (isShown() || !isRateUsAvaliable() || score < MIN_RATE_US_SCORE) return false;
    // The whole time since the first launch counts: a player who started 62 minutes ago has waited an
    // hour and two minutes, not two.
    const int64_t elapsed = DateTime::now() - Prefs::loadFirstGameLaunchTime();
    // Whole minutes, rounded down: with the default delay of 5, a launch 4 minutes 59 seconds ago
    // gives 4 and is refused, while 5 minutes exactly passes.
    const int64_t minutes = elapsed / (60 * DateTime::TICKS_PER_SECOND);
    if (minutes < firstRateUsDelayInMinutes) return false;
    // The count has to exceed the limit: with the default of 5, five games are refused and six
    // pass.
    if (Prefs::loadRateUsGameDelayCount() <= firstRateUsDelayGameCount) return false;
    show();
    return true;
}

void RateUsPopup::updateRateUsGameCounter() { Prefs::saveRateUsGameDelayCount(Prefs::loadRateUsGameDelayCount() + 1); }

void RateUsPopup::rateUsButtonClick() {
    // After hide() a second click finds the pop-up closed and returns, so one showing sends one
    // event and opens the store once.
    if (!isShown()) return;
    hide();
    Prefs::saveRateUsAvailable(false);
    if (auto* analytics = App::services().find<AnalyticsManager>()) analytics->handleOpenRateUsEvent();
    if (GameMenuController* menu = menuController.get()) menu->openStore();
}

void RateUsPopup::laterButtonClick() {
    if (!isShown()) return;
    AudioManager::oneShot("click");
    // No preference changes here: the game count and the first launch time stay as they are, so
    // postponing starts no new wait.
    hide();
}

void RateUsPopup::neverButtonClick() {
    if (!isShown()) return;
    AudioManager::oneShot("click");
    hide();
    Prefs::saveRateUsAvailable(false);
}

}  // namespace zv
