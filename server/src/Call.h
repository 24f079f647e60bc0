#pragma once
// One request on its way through the routes: the request, its path's segments after "/v1", the
// caller's token hash (once authenticated), the server's time, and the storage to answer from.

#include "ApiRequest.h"
#include "ApiResponse.h"
#include "Storage.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zv::server {

struct Call {
    const ApiRequest& request;
    std::vector<std::string> segments;
    Storage& storage;
    int64_t nowMs = 0;
    std::string tokenHash;

    // Refuses (400) a query holding a parameter outside allowed, or one parameter twice.
    void onlyQuery(std::initializer_list<const char*> allowed) const;
    // A whole-number query parameter within [min, max]; fallback when absent.
    int64_t queryInteger(const char* name, int64_t min, int64_t max, int64_t fallback) const;
    // A player id in a path segment.
    static int64_t playerIdOf(const std::string& segment);

    // The answer for a storage outcome that is not Ok, in the route's words.
    static ApiResponse failure(Outcome outcome, const std::string& notFound = "not found");
};

}  // namespace zv::server
