/*
 * Takes a batch of analytics events and stores it in one call. Every event is read and checked
 * before storage is touched, so one bad event refuses the whole batch and nothing of it is kept.
 * Whether the player allows uploads is left to storage, which answers Refused if not.
 */
#include "AnalyticsRoutes.h"

#include "JsonBody.h"
#include "RequestError.h"
#include "RequestLimits.h"

namespace zv::server {
namespace {

// Upper-case letters are refused but dots are allowed, the reverse of the rule for param names
// below.
bool isEventName(const std::string& s) {
    if (s.empty() || s.size() > RequestLimits::EVENT_NAME_CHARS) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.')) return false;
    return true;
}

bool isParamName(const std::string& s) {
    if (s.empty() || s.size() > RequestLimits::EVENT_PARAM_NAME_CHARS) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// One event as the game's journal writes it: {"name", "time", "params"}, params flat.
AnalyticsEvent readEvent(const Json& e) {
    // Throws for a member outside these three, which handle() turns into the error answer.
    JsonBody::onlyMembers(e, "an event", {"name", "time", "params"});
    AnalyticsEvent out;
    if (!e.contains("name")) throw RequestError::bad("an event has a 'name'");
    out.name = JsonBody::textOf(e["name"], "an event's name", RequestLimits::EVENT_NAME_CHARS);
    if (!isEventName(out.name)) throw RequestError::bad("an event's name is lower-case letters, digits, '_' and '.'");
    // The time is optional and kept as the client's own text; the server's time goes to storage
    // separately.
    if (e.contains("time")) out.clientTime = JsonBody::textOf(e["time"], "an event's time", RequestLimits::EVENT_TIME_CHARS);
    // An event without params is stored as an empty object, so the text in out.params is always a
    // JSON object.
    Json params = Json::object();
    if (e.contains("params")) {
        const Json& p = e["params"];
        if (!p.is_object()) throw RequestError::bad("an event's params are an object");
        if (p.size() > RequestLimits::EVENT_PARAMS) throw RequestError::bad("an event has at most 32 params");
        for (const auto& [key, value] : p.items()) {
            if (!isParamName(key)) throw RequestError::bad("a param's name is letters, digits and '_'");
            // The call is made for its check alone and its result is dropped. Objects, arrays and
            // null fall to the branch below, which keeps params flat.
            if (value.is_string())
                JsonBody::textOf(value, "a param", RequestLimits::EVENT_PARAM_TEXT_CHARS);
            else if (!value.is_number() && !value.is_boolean())
                throw RequestError::bad("a param is a text, a number or true/false");
        }
        params = p;
    }
    out.params = params.dump();
    return out;
}

}  // namespace

ApiResponse AnalyticsRoutes::post(Call& call) {
    call.onlyQuery({});
    JsonBody body(call.request, {"events"}, RequestLimits::EVENTS_BODY_BYTES);
    const Json& list = body.array("events", RequestLimits::EVENTS_PER_BATCH);
    std::vector<AnalyticsEvent> events;
    events.reserve(list.size());
    // readEvent throws out of this loop at the first bad event, before storeEvents is reached.
    for (const Json& e : list) events.push_back(readEvent(e));
    auto r = call.storage.storeEvents(call.tokenHash, events, call.nowMs);
    if (r.outcome == Outcome::Refused)
        return ApiResponse::error(403, "analytics_not_allowed", "the player has not allowed analytics uploads");
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, Json{{"stored", r.value}});
}

}  // namespace zv::server
