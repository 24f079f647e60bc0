#pragma once
// The game's log: plain lines, warnings and errors, to stderr and to <data-dir>/zorvane.log.
// Game code logs through these functions only; the formatting is fmt's ("{}" placeholders).

#include <spdlog/fmt/fmt.h>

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

// Adds the log file beside stderr; call once the data folder is known. Safe to call again (reopens).
void openFile(const std::string& path);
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
