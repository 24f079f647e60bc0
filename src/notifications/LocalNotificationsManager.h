#pragma once
// Reminders while the game is away: when it goes to the background (the window minimised) or quits,
// and the player said yes to reminders, it schedules the gift reminder (the gift is waiting: in a few
// seconds; else when the next one is ready) and a poke almost a day later; when the game is back, and
// when the scene starts, it cancels them all, so that nothing fires while the game is open. One per
// game scene, found as a scene service. The player's answer is "local_notifications_state".

#include "notifications/LocalNotifications.h"
#include "platform/core/Math.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <memory>

namespace zv {

class LocalNotificationsManager : public Component {
    ZV_COMPONENT(LocalNotificationsManager)
public:
    enum class NotificationsState : int32_t { Unasked = 0, Enabled = 1, Disabled = 2 };

    static constexpr int32_t NOTIFICATION_GIFT_ID = 1;
    static constexpr int32_t NOTIFICATION_POKE_ID = 2;

    // Fields: notificationColor, forgotToOpenDelayInSeconds, pokeNotificationTimeInHour.
    void load(FieldReader& r) override;
    void awake() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;

    bool isEnabled() const { return notificationsState == NotificationsState::Enabled; }
    // Enabled for true, Disabled for false, stored at once; never back to Unasked.
    void setEnabled(bool enabled);
    // The player has not answered yet: the main menu offers the question (LocalNotificationsDialog).
    bool isUnasked() const { return notificationsState == NotificationsState::Unasked; }

    // Going to the background and coming back, for callers that manage pauses themselves.
    void onPause();
    void onResume();

    // Schedules the reminders the state allows (nothing unless Enabled).
    void setNotifications();

    // Whether the free gift can be opened now, and the seconds until the next one (negative once it
    // can), from the gift's timer (a player who never opened one has one waiting).
    static bool isFreeGiftAvailable();
    static double nextGiftSeconds();
    static int64_t nextGiftTicks();

    std::unique_ptr<LocalNotifications> localNotifications;
    Color notificationColor{1.0f, 0.82f, 0.4f, 1.0f};
    int32_t forgotToOpenDelayInSeconds = 5;
    int32_t pokeNotificationTimeInHour = 21;
    NotificationsState notificationsState = NotificationsState::Unasked;

private:
    // Between onPause() and onResume(): a quit then keeps what the pause scheduled.
    bool away_ = false;
};

}  // namespace zv
