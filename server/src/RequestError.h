#pragma once
// A request the API refuses: thrown while a request is read, answered with its status and a JSON error.
// The message names what was wrong, never the value sent (it may be a secret or a player's text).

#include <stdexcept>
#include <string>

namespace zv::server {

class RequestError : public std::runtime_error {
public:
    RequestError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(std::move(code)) {}
    int status() const { return status_; }
    const std::string& code() const { return code_; }

    static RequestError bad(const std::string& message) { return {400, "bad_request", message}; }

private:
    int status_;
    std::string code_;
};

}  // namespace zv::server
