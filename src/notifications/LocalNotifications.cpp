/*
 * Chooses a notification service once, at construction, and passes reminders on to it: the
 * schedule call packs its arguments into one NotificationParams and sends it, the cancel call
 * forwards to the same service. The second constructor takes ownership of a ready-made service
 * instead of choosing.
 */
#include "notifications/LocalNotifications.h"

#include "platform/core/CommandLine.h"
#include "platform/services/App.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/NotificationScheduleFile.h"

namespace zv {

namespace {
std::unique_ptr<NotificationService> serviceForThisRun() {
    if (App::isHeadless() || CommandLine::has(LocalNotifications::FILE_FLAG))
        return std::make_unique<NotificationScheduleFile>(App::dataDir() + LocalNotifications::FILE_NAME);
    return std::make_unique<DesktopNotifications>();
}
}  // namespace

LocalNotifications::LocalNotifications() : service_(serviceForThisRun()) {}

LocalNotifications::LocalNotifications(std::unique_ptr<NotificationService> service) : service_(std::move(service)) {}

void LocalNotifications::scheduleNotification(int32_t id, double delaySeconds, const std::string& headerText,
                                              const std::string& text, Color colour) {
    NotificationParams p;
    p.id = id;
    p.delaySeconds = delaySeconds;
    p.title = headerText;
    p.message = text;
    p.ticker = text;
    p.smallIconColor = colour;
    service_->send(p);
}

void LocalNotifications::cancelNotifications(int32_t id) {
    service_->cancel(id);
    // Also drops reminders under other ids: cancelling 1 after scheduling 1 and 2 leaves neither,
    // so cancel before scheduling.
    service_->cancelAll();
}

}  // namespace zv
