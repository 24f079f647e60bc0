#pragma once
// The game's log: plain lines, warnings and errors, to stderr and to <data-dir>/zorvane.log.
// Game code logs through these functions only; the formatting is fmt's ("{}" placeholders).
// Warnings and errors reach the file at once, plain lines within a second. At MAX_FILE_BYTES the file
// becomes zorvane.1.log (replacing the one before) and a new one starts.

#include <spdlog/fmt/fmt.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::Log {

void info(std::string_view line);
void warn(std::string_view line);
void error(std::string_view line);

template <typename... Args>
void info(fmt::format_string<Args...> f, Args&&... args) { info(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }
template <typename... Args>
void warn(fmt::format_string<Args...> f, Args&&... args) { warn(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }
template <typename... Args>
void error(fmt::format_string<Args...> f, Args&&... args) { error(std::string_view(fmt::format(f, std::forward<Args>(args)...))); }

// A failure that repeats (a save that fails each time): the line is written as an error when cause is
// new for topic or differs from the cause last said; the same cause again writes nothing.
void failure(std::string_view topic, std::string_view cause, std::string_view line);
// The topic's failure has cleared: the line is written once, and only if a failure was said.
void recovered(std::string_view topic, std::string_view line);

constexpr std::size_t MAX_FILE_BYTES = 10 * 1024 * 1024;
// Adds the log file beside stderr (appending); call once the data folder is known. Safe to call again.
void openFile(const std::string& path);
// Flushes and stops writing the log file (the engine's end; stderr goes on).
void closeFile();
// Writes out everything logged so far.
void flush();
// Lines below this level are not written to stderr (the file keeps everything). Tests and headless runs
// keep stderr quiet with Level::Warn.
enum class Level { Info, Warn, Error, Off };
void setConsoleLevel(Level level);

// Counts warnings and errors since start-up: soak runs check that nothing unexpected was logged.
int warningCount();
int errorCount();

// Tests capture what was logged: every line goes to the sink while it is installed.
using Sink = void (*)(Level level, std::string_view line, void* user);
void setCaptureSink(Sink sink, void* user);

}  // namespace zv::Log
