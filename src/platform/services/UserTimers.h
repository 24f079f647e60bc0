#pragma once
// Reminders that must fire after the game has quit: each becomes a transient timer of the user's
// service manager (systemd-run --user), whose service posts the notification on the session bus with
// busctl (part of systemd, so it is there wherever the timer is). The timer's unit is named after the
// reminder's id, so that a second hand-off of an id replaces the first and coming back stops it.
// Every program runs from an argument list, never a shell.

#include "platform/services/NotificationParams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class UserTimers {
public:
    static constexpr const char* UNIT_PREFIX = "zorvane-reminder-";

    // "zorvane-reminder-<id>": the unit of id's timer (.timer) and of its service (.service).
    static std::string unitName(int32_t id);
    // The command that hands params to the service manager, firing delaySeconds (at least 1) from now.
    static std::vector<std::string> scheduleArgv(const NotificationParams& params, int64_t delaySeconds);
    // The command that stops the timers of ids (empty ids: every timer of the game).
    static std::vector<std::string> stopArgv(const std::vector<int32_t>& ids);

    // Hands every one of params over, each after its own delay; false (one log line, the rest dropped)
    // when the user's service manager does not answer. Blocks until the service manager has answered.
    bool schedule(const std::vector<std::pair<NotificationParams, int64_t>>& params);
    // Stops every timer of the game without waiting for the answer; finish() waits for it. Only the
    // first call after start-up or a hand-off starts a program: otherwise no timer of ours can exist.
    void stopAllAsync();
    // Once a frame: collects a finished stop.
    void update();
    // Waits for a stop started before (nothing when none is under way).
    void finish();
    ~UserTimers();

private:
    int stopPid_ = -1;
    // An earlier run, or a hand-off, may have left timers.
    bool mayHaveTimers_ = true;
};

}  // namespace zv
