/*
 * Translates requests for the saved game into storage calls and the results into JSON. Both routes
 * check the name in the path first, and a write reads and checks its fields before storage is
 * touched. The data travels as Base64 in both directions, but a write is answered with the
 * metadata alone.
 */
#include "SavedGameRoutes.h"

#include "Base64.h"
#include "JsonBody.h"
#include "RequestError.h"
#include "RequestLimits.h"

namespace zv::server {
namespace {

// Gives the third path segment, or throws a 400 when it is not the one accepted name. The result
// refers into call, so it must not outlive it.
const std::string& nameOf(const Call& call) {
    const std::string& name = call.segments.at(2);
    if (name != SavedGameRoutes::SAVE_NAME) throw RequestError(400, "unknown_save", "the saved game is zv_save");
    return name;
}

Json metaJson(const SavedGameMeta& m) {
    return Json{{"name", m.name},
                {"description", m.description},
                {"playedMs", m.playedMs},
                {"version", m.version},
                {"updatedMs", m.updatedMs}};
}

}  // namespace

ApiResponse SavedGameRoutes::read(Call& call) {
    const std::string& name = nameOf(call);
    call.onlyQuery({});
    auto r = call.storage.savedGame(call.tokenHash, name);
    if (!r.ok()) return Call::failure(r.outcome, "no saved game yet");
    Json answer = metaJson(r.value.meta);
    answer["data"] = Base64::encode(r.value.data);
    return ApiResponse::json(200, answer);
}

ApiResponse SavedGameRoutes::write(Call& call) {
    const std::string& name = nameOf(call);
    call.onlyQuery({});
    JsonBody body(call.request, {"description", "playedMs", "data", "replacesVersion", "keepLongest"},
                  RequestLimits::SAVE_BODY_BYTES);
    SavedGameWrite w;
    w.name = name;
    w.description = *body.text("description", RequestLimits::SAVE_DESCRIPTION_CHARS, true);
    w.playedMs = *body.integer("playedMs", 0, RequestLimits::SAVE_PLAYED_MS_MAX, true);
    w.replacesVersion = *body.integer("replacesVersion", 0, INT64_MAX / 2, true);
    // keepLongest may be left out and then counts as false.
    w.keepLongest = body.boolean("keepLongest").value_or(false);
    const Json& data = body.object()["data"];
    if (!data.is_string()) throw RequestError::bad("'data' must be a Base64 text");
    auto bytes = Base64::decode(data.get<std::string>());
    if (!bytes) throw RequestError::bad("'data' is not Base64");
    // The body limit covers the encoded text and leaves 4 KB for the other fields. Data could use
    // that room too, and 4 KB of Base64 is 3 KB of bytes, so the decoded size needs its own check.
    if (bytes->size() > RequestLimits::SAVE_DATA_BYTES)
        throw RequestError(413, "too_large", "a saved game's data is at most 1 MB");
    w.data = std::move(*bytes);
    auto r = call.storage.writeSavedGame(call.tokenHash, w, call.nowMs);
    // A conflict is answered here, ahead of the general failure, because its result still carries
    // metadata: the client learns which version is stored. A version of 0 is sent as null.
    if (r.outcome == Outcome::Conflict)
        return ApiResponse::json(409, Json{{"error", "conflict"},
                                           {"message", "another device wrote first"},
                                           {"stored", r.value.version > 0 ? metaJson(r.value) : Json(nullptr)}});
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, metaJson(r.value));
}

}  // namespace zv::server
