#include "platform/services/UserTimers.h"

#include "platform/core/Log.h"
#include "platform/services/FreedesktopNotifier.h"
#include "platform/services/ProgramRun.h"

#include <algorithm>

namespace zv {

std::string UserTimers::unitName(int32_t id) { return UNIT_PREFIX + std::to_string(id); }

std::vector<std::string> UserTimers::scheduleArgv(const NotificationParams& params, int64_t delaySeconds) {
    const FreedesktopNotifier::NotifyCall call = FreedesktopNotifier::notifyCall(params, 0);
    std::vector<std::string> argv = {
        "systemd-run", "--user", "--quiet", "--collect", "--unit=" + unitName(params.id),
        "--description=" + call.appName + " reminder " + std::to_string(params.id),
        "--on-active=" + std::to_string(std::max<int64_t>(1, delaySeconds)) + "s",
        // A reminder a second late is fine; the default minute of slack is not, for a short one.
        "--timer-property=AccuracySec=1s",
        // The timer goes once it has fired, so the next hand-off of the id finds its name free.
        "--timer-property=RemainAfterElapse=no",
        "--",
        // "--" again: a text that starts with a dash is a value, never an option of busctl.
        "busctl", "--user", "--", "call", FreedesktopNotifier::SERVICE, FreedesktopNotifier::OBJECT_PATH,
        FreedesktopNotifier::INTERFACE, "Notify", "susssasa{sv}i", call.appName, std::to_string(call.replacesId),
        call.appIcon, call.summary, call.body, "0"};
    // The hints, as busctl takes a dictionary: the count, then each name, type and value.
    argv.push_back(std::to_string(call.hints.size()));
    for (const auto& [name, value] : call.hints) {
        argv.push_back(name);
        argv.push_back("b");
        argv.push_back(value ? "true" : "false");
    }
    argv.push_back(std::to_string(call.expireTimeout));
    return argv;
}

std::vector<std::string> UserTimers::stopArgv(const std::vector<int32_t>& ids) {
    std::vector<std::string> argv = {"systemctl", "--user", "--quiet", "stop", "--"};
    if (ids.empty()) argv.push_back(fmt::format("{}*.timer", UNIT_PREFIX));
    for (int32_t id : ids) argv.push_back(unitName(id) + ".timer");
    return argv;
}

bool UserTimers::schedule(const std::vector<std::pair<NotificationParams, int64_t>>& params) {
    finish();
    if (params.empty()) return true;
    mayHaveTimers_ = true;
    std::vector<int32_t> ids;
    for (const auto& p : params) ids.push_back(p.first.id);
    // A timer of the same name still waiting (from an earlier hand-off) would refuse the new one.
    ProgramRun::run(stopArgv(ids));
    for (const auto& [p, delay] : params) {
        const int status = ProgramRun::run(scheduleArgv(p, delay));
        if (status != 0) {
            Log::warn("notifications: the user's service manager did not take the reminders (systemd-run --user: {}); "
                      "{} dropped",
                      status < 0 ? std::string("did not start") : "status " + std::to_string(status), params.size());
            return false;
        }
    }
    Log::info("notifications: {} reminder(s) handed to the user's service manager", params.size());
    return true;
}

void UserTimers::stopAllAsync() {
    if (!mayHaveTimers_) return;
    finish();
    stopPid_ = ProgramRun::start(stopArgv({}));
    mayHaveTimers_ = false;
}

void UserTimers::update() {
    if (stopPid_ > 0 && ProgramRun::poll(stopPid_, nullptr)) stopPid_ = -1;
}

void UserTimers::finish() {
    if (stopPid_ > 0) ProgramRun::wait(stopPid_);
    stopPid_ = -1;
}

UserTimers::~UserTimers() { finish(); }

}  // namespace zv
