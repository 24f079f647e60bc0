/*
 * Takes a request through the whole API: dispatch finds the route, applies the rate limits, checks
 * the form of the token and calls the handler, while handle turns anything thrown into an error
 * answer and logs the result. The table ROUTES is the one place that ties a method and path to a
 * handler. A token is only hashed here; whether it belongs to an account is decided by the storage
 * call in the handler, which may still answer 401.
 */
#include "Api.h"

#include "AccountRoutes.h"
#include "AchievementRoutes.h"
#include "AnalyticsRoutes.h"
#include "Call.h"
#include "FriendRoutes.h"
#include "LeaderboardRoutes.h"
#include "RequestError.h"
#include "SavedGameRoutes.h"
#include "Secrets.h"
#include "ServerLog.h"

#include <array>
#include <chrono>
#include <cstring>

namespace zv::server {
namespace {

using Handler = ApiResponse (*)(Call&);

// With authenticated set, dispatch demands a well-formed token and fills call.tokenHash before the
// handler runs. A handler that reads tokenHash must therefore be listed with true, or it would see
// an empty hash.
struct Route {
    const char* method;
    const char* pattern;  // after "/v1/"; "{}" matches any one segment
    Handler handler;
    bool authenticated;
};

// Answers 503 in its own JSON form, without an "error" member, when the database does not respond
// to the ping.
ApiResponse health(Call& call) {
    call.onlyQuery({});
    bool up = call.storage.ping();
    return ApiResponse::json(up ? 200 : 503, Json{{"status", up ? "ok" : "unavailable"}, {"db", call.storage.engine()}});
}

// One path may stand here several times with different methods, as "me" does. No two rows of the
// same method match the same path, so their order does not matter; keep it so when adding one,
// since the first match wins.
const std::array ROUTES = {
    Route{"GET", "health", health, false},
    Route{"POST", "accounts", AccountRoutes::create, false},
    Route{"GET", "me", AccountRoutes::show, true},
    Route{"PATCH", "me", AccountRoutes::update, true},
    Route{"DELETE", "me", AccountRoutes::remove, true},
    Route{"POST", "me/token", AccountRoutes::rotate, true},
    Route{"GET", "me/achievements", AchievementRoutes::list, true},
    Route{"POST", "me/achievements/{}", AchievementRoutes::report, true},
    Route{"GET", "me/saves/{}", SavedGameRoutes::read, true},
    Route{"PUT", "me/saves/{}", SavedGameRoutes::write, true},
    Route{"GET", "me/friends", FriendRoutes::list, true},
    Route{"POST", "me/friends", FriendRoutes::request, true},
    Route{"POST", "me/friends/{}/accept", FriendRoutes::accept, true},
    Route{"DELETE", "me/friends/{}", FriendRoutes::remove, true},
    Route{"PUT", "me/picture", FriendRoutes::putPicture, true},
    Route{"DELETE", "me/picture", FriendRoutes::deletePicture, true},
    Route{"POST", "me/events", AnalyticsRoutes::post, true},
    Route{"GET", "players/{}/picture", FriendRoutes::getPicture, true},
    Route{"POST", "leaderboards/{}/scores", LeaderboardRoutes::post, true},
    Route{"GET", "leaderboards/{}/top", LeaderboardRoutes::top, true},
    Route{"GET", "leaderboards/{}/around", LeaderboardRoutes::around, true},
    Route{"GET", "leaderboards/{}/friends", LeaderboardRoutes::friends, true},
};

// Empty segments are kept: "me/" gives "me" and "", so it does not match the route "me". The
// result has at least one element, even for an empty text.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t end = text.find('/', start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 1;
    }
}

// "{}" also matches an empty segment, as in "me/saves/", so each handler has to check the segment
// it reads.
bool matches(const Route& route, const std::vector<std::string>& segments) {
    std::vector<std::string> pattern = split(route.pattern);
    if (pattern.size() != segments.size()) return false;
    for (size_t i = 0; i < pattern.size(); i++)
        if (pattern[i] != "{}" && pattern[i] != segments[i]) return false;
    return true;
}

// The token of "Bearer <token>"; empty when the header is not of that form.
std::string bearerToken(const std::string& header) {
    // The scheme is compared without regard to case, the space after it included. A header of just
    // "Bearer " leaves an empty token for the form check.
    if (header.size() < 7 || strncasecmp(header.c_str(), "Bearer ", 7) != 0) return {};
    std::string token = header.substr(7);
    return Secrets::isTokenForm(token) ? token : std::string();
}

// The method as the log may show it: one the server knows, else "?".
std::string_view loggedMethod(const std::string& method) {
    // Returns one of these literals and not the client's text, so the view stays valid and nothing
    // a client makes up reaches the log as a method.
    for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE", "HEAD", "OPTIONS"})
        if (method == m) return m;
    return "?";
}

// Counts the whole path with its "/v1/": 512 bytes are still routed, 513 are answered 404 before
// any splitting.
constexpr size_t MAX_PATH_BYTES = 512;

}  // namespace

Api::Api(Storage& storage, Clock& clock, ServerLog* log, const ApiSettings& settings)
    : storage_(storage),
      clock_(clock),
      log_(log),
      byToken_(settings.tokenRate, settings.tokenBurst),
      byAddress_(settings.addressRate, settings.addressBurst) {}

// The route name is passed by reference, so the log line has the matched pattern even when the
// handler throws. It stays "unmatched" for 404 and 405 answers given before a route was chosen.
ApiResponse Api::handle(const ApiRequest& request) {
    auto started = std::chrono::steady_clock::now();
    std::string route = "unmatched";
    ApiResponse answer;
    try {
        answer = dispatch(request, route);
    } catch (const RequestError& e) {
        answer = ApiResponse::error(e.status(), e.code(), e.what());
    } catch (const StorageError& e) {
        // The detail goes to the log alone; the client gets a fixed text.
        if (log_) log_->warn(std::string("storage: ") + e.what());
        answer = ApiResponse::error(503, "unavailable", "the database does not answer; try again later");
    } catch (const std::exception& e) {
        if (log_) log_->warn(std::string("unexpected: ") + e.what());
        answer = ApiResponse::error(500, "internal", "the server failed; this is its fault");
    }
    if (log_) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
        log_->request(loggedMethod(request.method), route, answer.status, static_cast<long long>(micros.count()));
    }
    return answer;
}

// The order matters: the path and method are settled first, then the address pays for the request,
// then the token is checked and pays as well. A request with a malformed token thus still counts
// against its address.
ApiResponse Api::dispatch(const ApiRequest& request, std::string& route) {
    if (request.path.size() > MAX_PATH_BYTES || request.path.rfind("/v1/", 0) != 0)
        return ApiResponse::error(404, "not_found", "no such resource");
    // The 4 skips "/v1/": "/v1/me/saves/3" becomes "me", "saves", "3". The call holds references
    // to the request and storage, so it must not outlive this function.
    Call call{request, split(request.path.substr(4)), storage_, clock_.nowMs(), {}};
    const Route* found = nullptr;
    bool pathKnown = false;
    for (const Route& r : ROUTES) {
        // The search goes on after a row with the right path but the wrong method. PUT /v1/me
        // matches three rows, finds no method and ends as 405 instead of 404.
        if (!matches(r, call.segments)) continue;
        pathKnown = true;
        if (request.method == r.method) {
            found = &r;
            break;
        }
    }
    if (!found) {
        if (pathKnown) return ApiResponse::error(405, "method_not_allowed", "the resource does not take that method");
        return ApiResponse::error(404, "not_found", "no such resource");
    }
    route = std::string("/v1/") + found->pattern;
    // Each search may start from the beginning, because "{id}" does not contain "{}" and the loop
    // still ends.
    for (size_t at = route.find("{}"); at != std::string::npos; at = route.find("{}")) route.replace(at, 2, "{id}");

    // The limiters measure with the monotonic clock, so a change of the wall clock neither refills
    // nor blocks them.
    int64_t now = clock_.monotonicMs();
    // Built ahead so that either limiter can write its waiting time straight into the answer.
    ApiResponse limited = ApiResponse::error(429, "too_many_requests", "slow down");
    if (found->handler != health && !byAddress_.take(request.remoteAddress, now, &limited.retryAfterSeconds))
        return limited;
    if (found->authenticated) {
        std::string token = bearerToken(request.authorization);
        if (token.empty())
            return ApiResponse::error(401, "unauthorized", "send the account's token as 'Authorization: Bearer <token>'");
        call.tokenHash = Secrets::hashToken(token);
        // Keyed by the hash, so the limiter does not hold plain tokens.
        if (!byToken_.take(call.tokenHash, now, &limited.retryAfterSeconds)) return limited;
    }
    return found->handler(call);
}

}  // namespace zv::server
