/*
 * Sends each line through one logger to stderr, a file, both or neither. The sinks are the locking
 * kind, so several threads may log at once. A warning flushes immediately, while other lines may
 * stay buffered until a warning, a flush or the destructor.
 */
#include "ServerLog.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <vector>

namespace zv::server {

ServerLog::ServerLog(const std::string& file, bool toStderr) {
    std::vector<spdlog::sink_ptr> sinks;
    if (toStderr) sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
    if (!file.empty()) sinks.push_back(std::make_shared<spdlog::sinks::basic_file_sink_mt>(file));
    // Not registered with spdlog: each server has its own, gone with it.
    logger_ = std::make_shared<spdlog::logger>("zorvane-server", sinks.begin(), sinks.end());
    // The literal Z is true only because the time is formatted as UTC.
    logger_->set_pattern("[%Y-%m-%dT%H:%M:%S.%eZ] %v", spdlog::pattern_time_type::utc);
    logger_->flush_on(spdlog::level::warn);
}

ServerLog::~ServerLog() { logger_->flush(); }

// The line is passed as an argument, not as the format, so braces in it are printed as they stand.
void ServerLog::info(std::string_view line) { logger_->info("{}", line); }
void ServerLog::warn(std::string_view line) { logger_->warn("warning: {}", line); }

void ServerLog::request(std::string_view method, std::string_view route, int status, long long micros) {
    logger_->info("{} {} {} {}us", method, route, status, micros);
}

void ServerLog::flush() { logger_->flush(); }

}  // namespace zv::server
