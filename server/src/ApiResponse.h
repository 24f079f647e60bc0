#pragma once
// One answer of the API: a status and a body, JSON unless said otherwise.

#include "platform/core/Json.h"

#include <string>

namespace zv::server {

struct ApiResponse {
    int status = 200;
    std::string contentType = "application/json";
    std::string body;
    int retryAfterSeconds = 0;  // with 429: when to come back (the Retry-After header)

    static ApiResponse json(int status, const Json& value) {
        // Every text stored was checked as UTF-8; should one slip through, it is replaced, not thrown.
        return {status, "application/json", value.dump(-1, ' ', false, Json::error_handler_t::replace), 0};
    }
    // {"error": code, "message": message}: code is stable for programs, message is for people.
    static ApiResponse error(int status, const std::string& code, const std::string& message) {
        return json(status, Json{{"error", code}, {"message", message}});
    }
    static ApiResponse noContent() { return {204, "", "", 0}; }
};

}  // namespace zv::server
