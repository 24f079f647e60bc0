/*
 * Sends each line through one function, which hands it to the capture sink, counts it if it is a
 * warning or an error, and passes it to a logger that feeds stderr and, once opened, a file.
 * Everything lives in a single state object built on first use. Repeated failures are filtered by
 * topic before they reach that path. A background worker flushes the logger each second, so
 * changes to the list of sinks are made under a mutex that it also takes.
 */
#include "platform/core/Log.h"

#include <spdlog/spdlog.h>
// After spdlog.h, which it needs.
#include <spdlog/details/periodic_worker.h>
#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>

namespace zv::Log {
namespace {

struct State {
    std::shared_ptr<spdlog::sinks::stderr_sink_mt> console;
    std::shared_ptr<spdlog::sinks::rotating_file_sink_mt> file;
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<int> warnings{0};
    std::atomic<int> errors{0};
    Sink capture = nullptr;
    void* captureUser = nullptr;
    // Failures said once per cause: topic -> the cause last said.
    std::mutex failuresMutex;
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, std::string, std::less<>> failures;
    // The flusher walks the logger's sinks from its own thread while openFile may change them.
    std::mutex sinksMutex;
    // Last, so that it stops before the logger it flushes goes.
    std::unique_ptr<spdlog::details::periodic_worker> flusher;

    State() {
        console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
        console->set_pattern("%v");
        logger = std::make_shared<spdlog::logger>("zorvane", console);
        // The logger itself passes every line; quieting happens on the console sink alone, which
        // is why the file still gets everything.
        logger->set_level(spdlog::level::info);
        // A warning or an error may be the last thing the process says before it is killed.
        logger->flush_on(spdlog::level::warn);
    }
};

State& state() {
    // Built on the first call, so code that logs during static initialisation finds it ready.
    static State s;
    return s;
}

void write(Level level, std::string_view line) {
    State& s = state();
    // Runs before the level is looked at, so the sink gets lines the console hides, and gets them
    // without the "warning: " or "error: " prefix.
    if (s.capture) s.capture(level, line, s.captureUser);
    switch (level) {
        // The line goes in as an argument, not as the format, so braces inside it are printed and
        // not parsed.
        case Level::Info: s.logger->info("{}", line); break;
        case Level::Warn: s.warnings++; s.logger->warn("warning: {}", line); break;
        case Level::Error: s.errors++; s.logger->error("error: {}", line); break;
        case Level::Off: break;
    }
}

spdlog::level::level_enum toSpd(Level level) {
    switch (level) {
        case Level::Info: return spdlog::level::info;
        case Level::Warn: return spdlog::level::warn;
        case Level::Error: return spdlog::level::err;
        case Level::Off: return spdlog::level::off;
    }
    return spdlog::level::info;
}

}  // namespace

void info(std::string_view line) { write(Level::Info, line); }
void warn(std::string_view line) { write(Level::Warn, line); }
void error(std::string_view line) { write(Level::Error, line); }

void failure(std::string_view topic, std::string_view cause, std::string_view line) {
    State& s = state();
    {
        std::lock_guard lock(s.failuresMutex);
        auto it = s.failures.find(topic);
        // For one topic, the causes "full", "full", "denied" write two lines: the second is
        // dropped and the third replaces the remembered cause.
        if (it != s.failures.end() && it->second == cause) return;
        s.failures[std::string(topic)] = std::string(cause);
    }
    // Logged after the lock is released: the capture sink may itself call failure or recovered,
    // and this mutex cannot be taken twice by one thread.
    error(line);
}

void recovered(std::string_view topic, std::string_view line) {
    State& s = state();
    {
        std::lock_guard lock(s.failuresMutex);
        auto it = s.failures.find(topic);
        if (it == s.failures.end()) return;
        // Forgetting the topic makes the same cause count as new if it comes back after the
        // recovery.
        s.failures.erase(it);
    }
    info(line);
}

void openFile(const std::string& path) {
    State& s = state();
    try {
        // Opened before the old sink is touched, so if this throws, the file in use stays
        // attached. The last argument is the number of rotated files kept.
        auto file = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, MAX_FILE_BYTES, 1);
        file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] %v");
        {
            std::lock_guard lock(s.sinksMutex);
            auto& sinks = s.logger->sinks();
            // On a repeated call the old sink goes first; otherwise each line would land in both
            // files.
            if (s.file) std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(s.file));
            s.file = file;
            sinks.push_back(file);
        }
        // Plain lines wait at most a second for the file: a killed process loses little.
        if (!s.flusher)
            s.flusher = std::make_unique<spdlog::details::periodic_worker>(
                [&s] {
                    // Holds off openFile and closeFile while flush iterates over the sinks they
                    // change.
                    std::lock_guard lock(s.sinksMutex);
                    s.logger->flush();
                },
                std::chrono::seconds(1));
    } catch (const spdlog::spdlog_ex& e) {
        warn("log: cannot open {}: {}", path, e.what());
    }
}

void closeFile() {
    State& s = state();
    std::lock_guard lock(s.sinksMutex);
    if (!s.file) return;
    // Flushed before the sink is dropped. The worker keeps running with what is left, and a later
    // openFile reuses it.
    s.file->flush();
    std::erase(s.logger->sinks(), std::static_pointer_cast<spdlog::sinks::sink>(s.file));
    s.file.reset();
}

void flush() { state().logger->flush(); }

// Set on the sink and not on the logger, so counters, capture and file are unaffected.
void setConsoleLevel(Level level) { state().console->set_level(toSpd(level)); }

int warningCount() { return state().warnings; }
int errorCount() { return state().errors; }

// A null sink turns capturing off, since write tests it before each call.
void setCaptureSink(Sink sink, void* user) {
    state().capture = sink;
    state().captureUser = user;
}

}  // namespace zv::Log
