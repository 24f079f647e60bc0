#pragma once
// The server's log: one line per request (its method, the route's pattern, the status, the time it
// took) and the server's own events, to stderr and to a file. A line never holds what a player sent:
// routes are logged by pattern ("/v1/me/friends/{id}/accept"), never by their path, query or body, so
// no token, secret or personal field can reach the log.
// Its own spdlog logger, not the game's: a test runs servers beside the game's engine in one process.

#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace zv::server {

class ServerLog {
public:
    // file empty: stderr only; toStderr false: the file only (tests keep their output quiet).
    ServerLog(const std::string& file, bool toStderr);
    ~ServerLog();

    void info(std::string_view line);
    void warn(std::string_view line);
    void request(std::string_view method, std::string_view route, int status, long long micros);
    void flush();

private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace zv::server
