#pragma once
// The notification service on the desktop. While the game runs (minimised or not) it keeps the
// schedule itself and posts what falls due through the desktop's notification server
// (FreedesktopNotifier); what is still pending when the game quits is handed to the user's service
// manager as timers (UserTimers), which a cancel of everything stops again. Due times are read from the
// game's one clock (DateTime::nowUtc).

#include "platform/services/FreedesktopNotifier.h"
#include "platform/services/NotificationService.h"
#include "platform/services/UserTimers.h"

#include <cstdint>
#include <map>

namespace zv {

class DesktopNotifications : public NotificationService {
public:
    void send(const NotificationParams& params) override;
    void cancel(int32_t id) override;
    // Also stops the timers an earlier run may have left (without waiting for the answer).
    void cancelAll() override;
    void update() override;
    void handOff() override;

    // The pending notifications and when each is due (UTC ticks).
    struct Due {
        NotificationParams params;
        int64_t dueUtc = 0;
    };
    const std::map<int32_t, Due>& pending() const { return pending_; }

private:
    std::map<int32_t, Due> pending_;
    FreedesktopNotifier notifier_;
    UserTimers timers_;
};

}  // namespace zv
