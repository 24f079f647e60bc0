/*
 * Turns the game's pause, resume and quit events into scheduled or cancelled reminders, as far as
 * the player's stored answer allows. Awake prepares the wrapper and the answer that the later
 * calls rely on. Pausing schedules and sets away_, resuming clears both, and quitting schedules
 * only when away_ is unset. The delay of the gift reminder comes from the gift timer in Prefs,
 * read afresh at each scheduling.
 */
#include "notifications/LocalNotificationsManager.h"

#include "platform/core/DateTime.h"
#include "platform/core/Localisation.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "progress/Prefs.h"

#include <algorithm>

namespace zv {

ZV_REGISTER_COMPONENT(LocalNotificationsManager)

namespace {
// An unknown number, say 7, is logged and becomes Unasked, so the state is always one of the three
// named values.
LocalNotificationsManager::NotificationsState stateFrom(int32_t stored) {
    using S = LocalNotificationsManager::NotificationsState;
    if (stored == static_cast<int32_t>(S::Enabled)) return S::Enabled;
    if (stored == static_cast<int32_t>(S::Disabled)) return S::Disabled;
    if (stored != static_cast<int32_t>(S::Unasked))
        Log::warn("notifications: a stored answer of {} is none of 0, 1, 2; taken as not asked", stored);
    return S::Unasked;
}
}  // namespace

void LocalNotificationsManager::load(FieldReader& r) {
    r.read("notificationColor", notificationColor);
    r.read("forgotToOpenDelayInSeconds", forgotToOpenDelayInSeconds);
    r.read("pokeNotificationTimeInHour", pokeNotificationTimeInHour);
}

void LocalNotificationsManager::awake() {
    gameObject().scene().addService(*this);
    // A wrapper set before awake is kept; only an empty pointer gets the default one.
    if (!localNotifications) localNotifications = std::make_unique<LocalNotifications>();
    notificationsState = stateFrom(Prefs::loadLocalNotificationsState());
}

// One id is enough here, since the wrapper's cancel clears all pending reminders.
void LocalNotificationsManager::start() { localNotifications->cancelNotifications(NOTIFICATION_GIFT_ID); }

void LocalNotificationsManager::update() { localNotifications->service().update(); }

void LocalNotificationsManager::onApplicationPause(bool paused) {
    if (paused)
        onPause();
    else
        onResume();
}

void LocalNotificationsManager::onApplicationQuit() {
    // Quitting is going away for good: schedule now unless going to the background did already.
    if (!away_) setNotifications();
    // Comes after the scheduling, so that reminders set on this very quit are already with the
    // service.
    localNotifications->service().handOff();
}

void LocalNotificationsManager::setEnabled(bool enabled) {
    notificationsState = enabled ? NotificationsState::Enabled : NotificationsState::Disabled;
    Prefs::saveLocalNotificationsState(static_cast<int32_t>(notificationsState));
    if (enabled) localNotifications->registerForNotifications();
}

void LocalNotificationsManager::onPause() {
    away_ = true;
    setNotifications();
}

void LocalNotificationsManager::onResume() {
    away_ = false;
    // Both, even if they have fired or been replaced since: nothing of ours stays on the desktop.
    localNotifications->cancelNotifications(NOTIFICATION_GIFT_ID);
    localNotifications->cancelNotifications(NOTIFICATION_POKE_ID);
}

// The gift keeps its time in UTC (marked so); a value an older version stored is local time.
int64_t LocalNotificationsManager::nextGiftTicks() {
    // Both sides of the subtraction must use the same clock: a UTC timestamp against local time at
    // UTC+2 would make the wait two hours too short.
    const int64_t now = Prefs::loadNextGiftTimestampIsUtc() ? DateTime::nowUtc() : DateTime::now();
    return Prefs::loadNextGiftTimestamp() - now;
}

bool LocalNotificationsManager::isFreeGiftAvailable() { return nextGiftTicks() <= 0; }

double LocalNotificationsManager::nextGiftSeconds() {
    // The cast comes before the division, so fractions of a second survive.
    return static_cast<double>(nextGiftTicks()) / DateTime::TICKS_PER_SECOND;
}

void LocalNotificationsManager::setNotifications() {
    if (!isEnabled()) return;
    const std::string head = Localisation::get("NOTIFICATION_HEAD_TEXT");
    // An available gift uses the short fixed delay, otherwise the time left is the delay. The
    // clock is read again for that, so a gift that becomes ready between the two reads would give
    // a slightly negative delay; the clamp makes it 0.
    if (isFreeGiftAvailable())
        localNotifications->scheduleNotification(NOTIFICATION_GIFT_ID, forgotToOpenDelayInSeconds, head,
                                                 Localisation::get("NOTIFICATION_FORGOT_TO_OPEN"), notificationColor);
    else
        localNotifications->scheduleNotification(NOTIFICATION_GIFT_ID, std::max(0.0, nextGiftSeconds()), head,
                                                 Localisation::get("NOTIFICATION_FREE_GIFT_AVAILABLE"),
                                                 notificationColor);
    // Hours to seconds: the default 21 gives 75600.
    localNotifications->scheduleNotification(NOTIFICATION_POKE_ID, pokeNotificationTimeInHour * 3600.0, head,
                                             Localisation::get("NOTYFICATION_POKE_TEXT"), notificationColor);
}

}  // namespace zv
