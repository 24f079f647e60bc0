/*
 * Sends notifications over the user's session bus and remembers which server id belongs to which
 * of ours. post() connects on demand, builds the message and leaves a Pending record for the
 * reply; process() later dispatches that reply through ReplyHandler to takeReply(), which records
 * the server's id in shown_. A later post of the same id reads it to replace the notification, and
 * close() reads it to withdraw it. Without regular calls to process() those ids are not learned.
 */
#include "platform/services/FreedesktopNotifier.h"

#include "platform/core/Log.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace zv {

// Bridges sd-bus's plain C callback to the object; it is a friend because Pending and takeReply
// are private.
struct ReplyHandler {
    static int onNotifyReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
        auto* p = static_cast<FreedesktopNotifier::Pending*>(userdata);
        p->self->takeReply(reply, p);
        return 0;
    }
};

FreedesktopNotifier::NotifyCall FreedesktopNotifier::notifyCall(const NotificationParams& params, uint32_t replacesId) {
    NotifyCall c;
    c.appName = APP_NAME;
    c.replacesId = replacesId;
    c.appIcon = params.largeIcon;
    c.summary = params.title;
    c.body = params.message;
    // The hint is added only for a silent notification; otherwise the server decides about sound.
    if (!params.sound) c.hints.emplace_back("suppress-sound", true);
    return c;
}

FreedesktopNotifier::~FreedesktopNotifier() {
    // The bus goes first, because its outstanding calls hold raw pointers to the records in
    // pending_. Closing it this way also sends what is still queued.
    if (bus_) sd_bus_flush_close_unref(bus_);
    pending_.clear();
}

bool FreedesktopNotifier::connect() {
    if (bus_) return true;
    int r = sd_bus_open_user(&bus_);
    if (r < 0) {
        // A null bus_ means not connected, so the next post tries again.
        bus_ = nullptr;
        complain(std::strerror(-r),
                     fmt::format("notifications: no session bus ({}); a reminder due while the game runs is not shown",
                                 std::strerror(-r)));
        return false;
    }
    if (!lastComplaint_.empty()) Log::info("notifications: the session bus answers again");
    lastComplaint_.clear();
    return true;
}

bool FreedesktopNotifier::post(const NotificationParams& params) {
    if (!connect()) return false;
    auto it = shown_.find(params.id);
    // Only ids the server has answered for are in shown_; for others 0 asks for a new
    // notification.
    const NotifyCall c = notifyCall(params, it == shown_.end() ? 0 : it->second);

    sd_bus_message* m = nullptr;
    // From here each step runs only if r is still not negative, so the first error skips the rest
    // and is handled once at the end.
    int r = sd_bus_message_new_method_call(bus_, &m, SERVICE, OBJECT_PATH, INTERFACE, "Notify");
    if (r >= 0)
        r = sd_bus_message_append(m, "susss", c.appName.c_str(), c.replacesId, c.appIcon.c_str(), c.summary.c_str(),
                                  c.body.c_str());
    // The signature requires both arrays, so they are opened and closed even when empty.
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "s");
    for (const std::string& a : c.actions)
        if (r >= 0) r = sd_bus_message_append(m, "s", a.c_str());
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_open_container(m, 'a', "{sv}");
    for (const auto& [name, value] : c.hints) {
        // sd-bus reads a boolean argument as an int, hence the cast.
        if (r >= 0) r = sd_bus_message_append(m, "{sv}", name.c_str(), "b", static_cast<int>(value));
    }
    if (r >= 0) r = sd_bus_message_close_container(m);
    if (r >= 0) r = sd_bus_message_append(m, "i", c.expireTimeout);
    if (r >= 0) {
        // The record must exist before the call, which takes its address as userdata. The list
        // holds pointers, so that address stays valid while others come and go. If the call fails
        // no reply will come, and the record is removed at once.
        pending_.push_back(std::make_unique<Pending>(Pending{this, params.id}));
        r = sd_bus_call_async(bus_, nullptr, m, &ReplyHandler::onNotifyReply, pending_.back().get(), 0);
        if (r < 0) pending_.pop_back();
    }
    // Releases only our reference; a queued message is kept alive by the bus. A null message is
    // accepted.
    sd_bus_message_unref(m);
    if (r < 0) {
        complain(std::strerror(-r),
                     fmt::format("notifications: cannot send a notification on the session bus ({})", std::strerror(-r)));
        return false;
    }
    sd_bus_flush(bus_);
    return true;
}

void FreedesktopNotifier::takeReply(sd_bus_message* reply, Pending* p) {
    FreedesktopNotifier* self = this;
    // Copied first, because the next step destroys the record p points to.
    const int32_t id = p->id;
    self->pending_.remove_if([p](const std::unique_ptr<Pending>& x) { return x.get() == p; });
    if (sd_bus_message_is_method_error(reply, nullptr)) {
        const sd_bus_error* e = sd_bus_message_get_error(reply);
        const std::string why = e && e->name ? e->name : "an error";
        self->complain(why, fmt::format("notifications: the notification server refused a notification ({})", why));
        return;
    }
    uint32_t serverId = 0;
    if (sd_bus_message_read(reply, "u", &serverId) >= 0) self->shown_[id] = serverId;
}

void FreedesktopNotifier::complain(const std::string& cause, const std::string& line) {
    if (cause == lastComplaint_) return;
    lastComplaint_ = cause;
    Log::warn(std::string_view(line));
}

void FreedesktopNotifier::close(int32_t id) {
    auto it = shown_.find(id);
    if (it == shown_.end()) return;
    const uint32_t serverId = it->second;
    // Forgotten even when there is no bus, so a later post of this id starts a new notification.
    shown_.erase(it);
    if (!bus_) return;
    sd_bus_message* m = nullptr;
    int r = sd_bus_message_new_method_call(bus_, &m, SERVICE, OBJECT_PATH, INTERFACE, "CloseNotification");
    if (r >= 0) r = sd_bus_message_append(m, "u", serverId);
    // No callback: sent as needing no reply.
    if (r >= 0) r = sd_bus_call_async(bus_, nullptr, m, nullptr, nullptr, 0);
    sd_bus_message_unref(m);
    if (r >= 0) sd_bus_flush(bus_);
}

void FreedesktopNotifier::closeAll() {
    // The ids are collected first because close() erases from shown_, which would invalidate the
    // iterator of a loop over it.
    std::vector<int32_t> ids;
    for (const auto& [id, serverId] : shown_) ids.push_back(id);
    for (int32_t id : ids) close(id);
}

void FreedesktopNotifier::process() {
    if (!bus_) return;
    // A positive result means something was handled and more may wait; 0 (nothing left) or a
    // negative error ends the loop. Reply callbacks run inside this call.
    while (sd_bus_process(bus_, nullptr) > 0) {
    }
}

}  // namespace zv
