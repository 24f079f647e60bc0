#pragma once
// Posts notifications now, through the desktop's notification server (the freedesktop.org
// org.freedesktop.Notifications interface on the session bus), with libsystemd's sd-bus: it ships with
// the service manager the timers use, is kept by the same people, and needs no main loop of its own
// (process() drains it without blocking). Calls are sent without waiting; the server's ids come back in
// later frames and let a second post of an id replace the first, and a cancel withdraw what is shown.
// No session bus, or no server on it: one log line (until it answers again), and the notification is
// dropped.

#include "platform/services/NotificationParams.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sd_bus;
struct sd_bus_message;

namespace zv {

class FreedesktopNotifier {
public:
    static constexpr const char* SERVICE = "org.freedesktop.Notifications";
    static constexpr const char* OBJECT_PATH = "/org/freedesktop/Notifications";
    static constexpr const char* INTERFACE = "org.freedesktop.Notifications";
    static constexpr const char* APP_NAME = "Zorvane";

    // The arguments of one Notify call ("susssasa{sv}i").
    struct NotifyCall {
        std::string appName;
        uint32_t replacesId = 0;
        std::string appIcon;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        std::vector<std::pair<std::string, bool>> hints;  // boolean hints only
        int32_t expireTimeout = -1;                       // the server's default
    };
    // What Notify is given for params; replacesId 0 is a new notification.
    static NotifyCall notifyCall(const NotificationParams& params, uint32_t replacesId);

    FreedesktopNotifier() = default;
    ~FreedesktopNotifier();
    FreedesktopNotifier(const FreedesktopNotifier&) = delete;
    FreedesktopNotifier& operator=(const FreedesktopNotifier&) = delete;

    // Sends the notification; false (logged once per cause) when there is no session bus to send it on.
    bool post(const NotificationParams& params);
    // Withdraws id's notification if the server showed it.
    void close(int32_t id);
    void closeAll();
    // Once a frame: takes the answers that have come, without waiting.
    void process();

private:
    struct Pending {
        FreedesktopNotifier* self;
        int32_t id;
    };
    // The server's answer to a Notify of p (the bus's callback reaches it through ReplyHandler).
    void takeReply(sd_bus_message* reply, Pending* p);
    friend struct ReplyHandler;
    bool connect();
    // Logs line unless cause is the one said last: a bus that stays away is one line, not one a post.
    void complain(const std::string& cause, const std::string& line);

    sd_bus* bus_ = nullptr;
    std::map<int32_t, uint32_t> shown_;  // our id -> the server's
    std::list<std::unique_ptr<Pending>> pending_;
    std::string lastComplaint_;
};

}  // namespace zv
