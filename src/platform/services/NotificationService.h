#pragma once
// The device's local-notification service: posts a notification after a delay under an identifier,
// cancels one or all. Backends: the desktop's (DesktopNotifications) and a file that shows the schedule
// to tests and scripts (NotificationScheduleFile). Main thread only.

#include "platform/services/NotificationParams.h"

#include <cstdint>

namespace zv {

class NotificationService {
public:
    virtual ~NotificationService() = default;

    // Posts params.delaySeconds from now; sending again under the same id replaces the pending one.
    virtual void send(const NotificationParams& params) = 0;
    // Withdraws the notification of id, pending or shown; an unknown id is nothing.
    virtual void cancel(int32_t id) = 0;
    // Withdraws every notification of the game, pending or shown.
    virtual void cancelAll() = 0;
    // Once a frame: a backend that posts by itself posts what has fallen due.
    virtual void update() {}
    // The game is quitting: what is still pending goes to whatever outlives the game.
    virtual void handOff() {}
};

}  // namespace zv
