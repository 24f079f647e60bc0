/*
 * Holds scheduled notifications by id until they fall due, then posts them from update(), which
 * has to be called regularly. At the end of the run handOff() turns whatever is left into timers
 * with relative delays.
 */
#include "platform/services/DesktopNotifications.h"

#include "platform/core/DateTime.h"

#include <cmath>
#include <vector>

namespace zv {

void DesktopNotifications::send(const NotificationParams& params) {
    // A NaN, infinite or negative delay becomes 0, which makes the notification due at the next
    // update. Sending an id again replaces its pending entry.
    const double delay = std::isfinite(params.delaySeconds) ? std::max(0.0, params.delaySeconds) : 0.0;
    pending_[params.id] =
        Due{params, DateTime::nowUtc() + static_cast<int64_t>(std::llround(delay * DateTime::TICKS_PER_SECOND))};
}

void DesktopNotifications::cancel(int32_t id) {
    pending_.erase(id);
    notifier_.close(id);
}

void DesktopNotifications::cancelAll() {
    pending_.clear();
    notifier_.closeAll();
    timers_.stopAllAsync();
}

void DesktopNotifications::update() {
    // Runs even with nothing pending, since answers to earlier posts may still be coming in.
    notifier_.process();
    timers_.update();
    if (pending_.empty()) return;
    const int64_t now = DateTime::nowUtc();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.dueUtc > now) {
            ++it;
            continue;
        }
        notifier_.post(it->second.params);
        // Removed whether or not the post succeeded, so a failed one is not tried again.
        it = pending_.erase(it);
    }
}

void DesktopNotifications::handOff() {
    const int64_t now = DateTime::nowUtc();
    std::vector<std::pair<NotificationParams, int64_t>> left;
    for (const auto& [id, due] : pending_) {
        // If a second had 10 ticks, 21 ticks left would give (21 + 9) / 10 = 3 seconds, and 20
        // would give 2.
        const int64_t ticks = due.dueUtc - now;
        // Rounded up: a reminder never fires before its time.
        left.emplace_back(due.params, (ticks + DateTime::TICKS_PER_SECOND - 1) / DateTime::TICKS_PER_SECOND);
    }
    pending_.clear();
    timers_.schedule(left);
}

}  // namespace zv
