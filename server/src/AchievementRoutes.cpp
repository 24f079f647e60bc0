/*
 * Lists a player's achievements and takes progress reports on them. A report passes the id check,
 * the body's range checks and then the rules on which members go together, all before storage is
 * called. The state that storage returns is what the caller sees, not the numbers that were sent.
 */
#include "AchievementRoutes.h"

#include "JsonBody.h"
#include "RequestError.h"
#include "RequestLimits.h"

namespace zv::server {
namespace {
Json toJson(const AchievementState& s) {
    return Json{{"id", s.id}, {"percent", s.percent}, {"steps", s.steps}, {"target", s.target}, {"done", s.done}};
}
}  // namespace

// Compares plain ASCII ranges, so the result does not depend on the locale and a byte of a
// multi-byte UTF-8 character is refused.
bool AchievementRoutes::isId(const std::string& id) {
    if (id.empty() || id.size() > RequestLimits::ACHIEVEMENT_ID_CHARS) return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

ApiResponse AchievementRoutes::list(Call& call) {
    call.onlyQuery({});
    auto r = call.storage.achievements(call.tokenHash);
    if (!r.ok()) return Call::failure(r.outcome);
    Json list = Json::array();
    for (const auto& s : r.value) list.push_back(toJson(s));
    return ApiResponse::json(200, Json{{"achievements", list}});
}

ApiResponse AchievementRoutes::report(Call& call) {
    call.onlyQuery({});
    AchievementReport report;
    // The path me/achievements/{id} splits into three segments, so the id is at index 2.
    report.id = call.segments.at(2);
    if (!isId(report.id)) throw RequestError::bad("an achievement id is 1 to 64 letters, digits, '_', '.' or '-'");
    JsonBody body(call.request, {"percent", "steps", "target"}, RequestLimits::BODY_BYTES);
    report.percent = body.number("percent", 0, 100);
    report.steps = body.integer("steps", 0, RequestLimits::ACHIEVEMENT_STEPS_MAX);
    auto target = body.integer("target", 1, RequestLimits::ACHIEVEMENT_STEPS_MAX);
    // Equal flags mean both were given or neither was; exactly one must be present.
    if (report.percent.has_value() == report.steps.has_value())
        throw RequestError::bad("a report gives either 'percent' or 'steps'");
    // This also refuses a percent with a target: percent 50 and target 10 leaves steps absent but
    // target present.
    if (report.steps.has_value() != target.has_value())
        throw RequestError::bad("'steps' comes with 'target', the steps that complete it");
    // 0 can only mean a percent report, because a target that was sent is at least 1.
    report.target = target.value_or(0);
    auto r = call.storage.reportAchievement(call.tokenHash, report, call.nowMs);
    // Caught before Call::failure, which would answer a general "forbidden" without the reason.
    if (r.outcome == Outcome::Refused)
        return ApiResponse::error(403, "too_many_achievements", "a player holds at most 200 achievements");
    if (!r.ok()) return Call::failure(r.outcome);
    Json answer = toJson(r.value);
    answer["newlyDone"] = r.value.newlyDone;
    return ApiResponse::json(200, answer);
}

}  // namespace zv::server
