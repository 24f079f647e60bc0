/*
 * Takes scores for a board and answers its three listings. Each handler resolves the board from
 * the path first, then checks the query and any body, and finally calls storage with the caller's
 * token hash and board.order. Unknown boards and implausible scores are thrown before storage is
 * called; its own failures are returned through Call::failure. The listings share toJson(), so an
 * entry has the same shape in each.
 */
#include "LeaderboardRoutes.h"

#include "AccountRoutes.h"
#include "JsonBody.h"
#include "RequestError.h"
#include "RequestLimits.h"
#include "ScoreRules.h"

namespace zv::server {

const Board& LeaderboardRoutes::boardOf(const Call& call) {
    const Board* b = Board::find(call.segments.at(1));
    // Throwing here lets every handler use the returned reference without a test.
    if (!b) throw RequestError(400, "unknown_board", "no such leaderboard");
    return *b;
}

// Entries keep the order storage gave them. The rank is read from the entry, not counted from its
// position, so a list that starts at rank 40 still shows 40 first.
Json LeaderboardRoutes::toJson(const std::string& board, const std::vector<ScoreEntry>& entries) {
    Json list = Json::array();
    for (const ScoreEntry& e : entries)
        list.push_back(Json{{"rank", e.rank},
                            {"playerId", e.playerId},
                            {"name", e.name.empty() ? Json(nullptr) : Json(e.name)},
                            {"value", e.value},
                            {"picture", AccountRoutes::pictureJson(e.playerId, e.character, e.hasPicture)}});
    return Json{{"board", board}, {"entries", list}};
}

ApiResponse LeaderboardRoutes::post(Call& call) {
    const Board& board = boardOf(call);
    call.onlyQuery({});
    JsonBody body(call.request, {"value", "runMs"}, RequestLimits::BODY_BYTES);
    int64_t value = *body.integer("value", 0, RequestLimits::SCORE_MAX, true);
    // Optional: when absent, it reaches ScoreRules::problem() as nullopt, and that call decides
    // whether the score can stand without it.
    auto runMs = body.integer("runMs", 0, ScoreRules::MAX_RUN_MS);
    if (auto why = ScoreRules::problem(board, value, runMs))
        throw RequestError(400, "implausible_score", *why);
    auto r = call.storage.submitScore(call.tokenHash, board.order, value, call.nowMs);
    if (!r.ok()) return Call::failure(r.outcome);
    // Since the best is kept, "best" can differ from the value just posted; "improved" tells the
    // client whether this post changed it.
    return ApiResponse::json(200, Json{{"board", board.order.name},
                                       {"best", r.value.best},
                                       {"improved", r.value.improved},
                                       {"rank", r.value.rank}});
}

ApiResponse LeaderboardRoutes::top(Call& call) {
    const Board& board = boardOf(call);
    call.onlyQuery({"count"});
    // Without a count, LIST_DEFAULT is used. The upper limit also bounds the narrowing to int, so
    // LIST_MAX must fit one.
    int count = static_cast<int>(call.queryInteger("count", 1, RequestLimits::LIST_MAX, RequestLimits::LIST_DEFAULT));
    auto r = call.storage.topScores(call.tokenHash, board.order, count);
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, toJson(board.order.name, r.value));
}

ApiResponse LeaderboardRoutes::around(Call& call) {
    const Board& board = boardOf(call);
    call.onlyQuery({"count"});
    int count = static_cast<int>(call.queryInteger("count", 1, RequestLimits::LIST_MAX, RequestLimits::LIST_DEFAULT));
    auto r = call.storage.scoresAround(call.tokenHash, board.order, count);
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, toJson(board.order.name, r.value));
}

ApiResponse LeaderboardRoutes::friends(Call& call) {
    const Board& board = boardOf(call);
    // No count is accepted here, so the caller cannot choose the length of this list.
    call.onlyQuery({});
    auto r = call.storage.friendScores(call.tokenHash, board.order);
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, toJson(board.order.name, r.value));
}

}  // namespace zv::server
