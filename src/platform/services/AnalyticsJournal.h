#pragma once
// The analytics service of the desktop game. There is no analytics network behind it: every event is one
// JSON line appended to <folder>/analytics.jsonl,
//     {"time": "2026-12-24T14:05:03.250Z", "name": "start_game", "params": {"game_mode": "normal", ...}}
// ("params" is {} for an event without parameters), flushed as it is written, so a reader of the file
// (a test, `tail -f`) sees each event at once. When the next line would take the file past its limit the
// file becomes analytics.1.jsonl (replacing the one before) and a new one starts.
//
// An event that cannot be written (a full disk, a folder gone) is lost, never the game: the failure is
// logged once per cause, and once more when writing works again. The local setting "analytics_journal"
// (1 when missing) switches the journal off; while it is 0 nothing is written or opened.
// Main thread only.

#include "platform/core/Json.h"

#include <cstddef>
#include <cstdio>
#include <string>

namespace zv {

class AnalyticsJournal {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";
    static constexpr const char* OLD_FILE_NAME = "analytics.1.jsonl";
    static constexpr std::size_t MAX_FILE_BYTES = 10 * 1024 * 1024;
    // Settings key (an int, 1 on, 0 off), kept on this machine: never part of the cloud copy.
    static constexpr const char* ENABLED_KEY = "analytics_journal";

    // folder: where the files go; empty: the app's data folder (App::dataDir()), as it is at each event.
    // maxFileBytes: the size at which the file is rotated.
    explicit AnalyticsJournal(std::string folder = {}, std::size_t maxFileBytes = MAX_FILE_BYTES);
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    // An event with a name only.
    void sendEvent(const std::string& name);
    // An event with parameters: an object whose values are texts, integers or bools. Anything else is a
    // mistake of the caller: it is logged and left out (a parameter of another type, or the whole of
    // params when it is not an object).
    void sendEvent(const std::string& name, const OrderedJson& params);

    // The switch, read at every event; setEnabled stores it (and flushes the store).
    static bool enabled();
    static void setEnabled(bool on);

    // The file the next event goes to ("" while no folder is known).
    std::string path() const;

private:
    void write(const std::string& name, const OrderedJson& params);
    // Opens path for appending unless it is open already; false (and logged) when it cannot.
    bool open(const std::string& path);
    void close();
    // Moves the full file aside as OLD_FILE_NAME and opens a new one.
    bool rotate();
    void fail(const std::string& cause);

    std::string folder_;
    std::size_t maxFileBytes_;
    std::FILE* file_ = nullptr;
    std::string openPath_;
    std::size_t fileBytes_ = 0;
    // The file ends in the middle of a line (a write that failed half way): the next line starts afresh.
    bool brokenLine_ = false;
};

}  // namespace zv
