#pragma once
// The notification service for headless runs and tests (--notifications-file): the schedule as a JSON
// file, [{"id", "fire_at" (ISO-8601 UTC from the game's clock), "title", "message", "colour"
// ("#RRGGBBAA")}], sorted by id, rewritten on every change. Nothing is ever posted. A file left by an
// earlier run is read back (a malformed one is logged and starts empty), and an empty schedule with no
// file writes none, so a run that never schedules leaves no file.

#include "platform/services/NotificationService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zv {

class NotificationScheduleFile : public NotificationService {
public:
    explicit NotificationScheduleFile(std::string path);

    void send(const NotificationParams& params) override;
    void cancel(int32_t id) override;
    void cancelAll() override;

    struct Entry {
        int32_t id = 0;
        int64_t fireAtUtc = 0;  // DateTime ticks, UTC
        std::string title;
        std::string message;
        std::string colour;
    };
    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& path() const { return path_; }

    // "#RRGGBBAA" of a colour, each channel rounded from 0..1.
    static std::string colourHex(const Color& c);

private:
    void read();
    void write();

    std::string path_;
    std::vector<Entry> entries_;
};

}  // namespace zv
