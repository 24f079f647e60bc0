#pragma once
// The thin wrapper the reminders go through to the device's notification service. Which service: the
// schedule file (<data-dir>/notifications.json) in a headless run or with --notifications-file, so that
// a test or a script reads what would be posted; otherwise the desktop's.

#include "platform/core/Math.h"
#include "platform/services/NotificationService.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zv {

class LocalNotifications {
public:
    static constexpr const char* FILE_FLAG = "--notifications-file";
    static constexpr const char* FILE_NAME = "notifications.json";

    // Over the service this run uses (see above).
    LocalNotifications();
    explicit LocalNotifications(std::unique_ptr<NotificationService> service);

    // Posts text under id after delaySeconds; sending again under id replaces the pending one.
    void scheduleNotification(int32_t id, double delaySeconds, const std::string& headerText, const std::string& text,
                              Color colour);
    // Cancels id, then every pending notification of the game.
    void cancelNotifications(int32_t id);
    // The desktop can always post.
    bool isActive() const { return true; }
    // The desktop asks no permission to post: nothing to do.
    void registerForNotifications() {}

    NotificationService& service() { return *service_; }

private:
    std::unique_ptr<NotificationService> service_;
};

}  // namespace zv
