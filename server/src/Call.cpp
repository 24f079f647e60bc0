/*
 * Helpers the routes share for reading a request strictly and for wording storage failures. Bad
 * input is thrown as a RequestError, while failure returns its answer for the route to pass on.
 */
#include "Call.h"

#include "RequestError.h"

#include <charconv>
#include <set>

namespace zv::server {

void Call::onlyQuery(std::initializer_list<const char*> allowed) const {
    std::set<std::string> seen;
    for (const auto& [key, value] : request.query) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) throw RequestError::bad("the query has a parameter this route does not know");
        // insert reports false for a key already seen, so a repeat is refused even when both
        // values agree.
        if (!seen.insert(key).second) throw RequestError::bad("a query parameter is given twice");
    }
}

// Uses the first parameter of that name, so call onlyQuery beforehand to rule out a second. The
// fallback is returned without a range check.
int64_t Call::queryInteger(const char* name, int64_t min, int64_t max, int64_t fallback) const {
    for (const auto& [key, value] : request.query) {
        if (key != name) continue;
        int64_t n = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        // The number must fill the whole value: "12x" stops early, "+5" does not parse and a
        // number beyond 64 bits sets ec.
        if (ec != std::errc() || end != value.data() + value.size() || value.empty())
            throw RequestError::bad(std::string("'") + name + "' must be a whole number");
        if (n < min || n > max)
            throw RequestError::bad(std::string("'") + name + "' must be from " + std::to_string(min) + " to " +
                                    std::to_string(max));
        return n;
    }
    return fallback;
}

int64_t Call::playerIdOf(const std::string& segment) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), n);
    // The leading zero is refused so that an id has one spelling: "7" passes, "07" does not.
    if (ec != std::errc() || end != segment.data() + segment.size() || segment.empty() || n <= 0 ||
        segment[0] == '0')
        throw RequestError::bad("a player id is a positive whole number");
    return n;
}

ApiResponse Call::failure(Outcome outcome, const std::string& notFound) {
    switch (outcome) {
        // Ok is no failure; passing it here ends in the 500 below.
        case Outcome::Ok: break;
        case Outcome::Unauthorized: return ApiResponse::error(401, "unauthorized", "the token is not valid");
        case Outcome::NotFound: return ApiResponse::error(404, "not_found", notFound);
        case Outcome::Conflict: return ApiResponse::error(409, "conflict", "another device wrote first");
        case Outcome::Taken: return ApiResponse::error(409, "name_taken", "another player has that name");
        case Outcome::Refused: return ApiResponse::error(403, "forbidden", "not allowed");
    }
    return ApiResponse::error(500, "internal", "unexpected outcome");
}

}  // namespace zv::server
