/*
 * Turns friend and picture requests into storage calls made under the caller's token hash, and
 * turns their outcomes into JSON, PNG or empty answers. Each handler checks the query, then its
 * path id or body, and calls storage last, so input refused by these checks never reaches it. Bad
 * input leaves as a thrown RequestError, while a storage outcome other than success is returned,
 * mostly through Call::failure. No state is kept between calls.
 */
#include "FriendRoutes.h"

#include "AccountRoutes.h"
#include "JsonBody.h"
#include "PngPicture.h"
#include "RequestError.h"
#include "RequestLimits.h"
#include "Secrets.h"

namespace zv::server {
namespace {

// An empty name goes out as JSON null. With no entries the answer is [], because list starts as an
// array.
Json listJson(const std::vector<FriendEntry>& entries) {
    Json list = Json::array();
    for (const FriendEntry& f : entries)
        list.push_back(Json{{"playerId", f.playerId},
                            {"name", f.name.empty() ? Json(nullptr) : Json(f.name)},
                            {"picture", AccountRoutes::pictureJson(f.playerId, f.character, f.hasPicture)}});
    return list;
}

const char* stateName(FriendState s) { return s == FriendState::Accepted ? "accepted" : "pending"; }

}  // namespace

ApiResponse FriendRoutes::list(Call& call) {
    call.onlyQuery({});
    auto r = call.storage.friends(call.tokenHash);
    if (!r.ok()) return Call::failure(r.outcome);
    return ApiResponse::json(200, Json{{"friends", listJson(r.value.friends)},
                                       {"incoming", listJson(r.value.incoming)},
                                       {"outgoing", listJson(r.value.outgoing)}});
}

ApiResponse FriendRoutes::request(Call& call) {
    call.onlyQuery({});
    JsonBody body(call.request, {"friendCode"}, RequestLimits::BODY_BYTES);
    // Dereferenced without a test because required is true: text() then throws on a missing member
    // instead of returning nullopt. The length is only an upper limit, so a shorter code is caught
    // by the form check below.
    std::string code = *body.text("friendCode", Secrets::FRIEND_CODE_LENGTH, true);
    if (!Secrets::isFriendCodeForm(code)) throw RequestError::bad("a friend code is 8 letters and digits");
    auto r = call.storage.requestFriend(call.tokenHash, code, call.nowMs);
    // Taken before the general failure branch so that it gets its own message, which covers both
    // reasons for a refusal.
    if (r.outcome == Outcome::Refused)
        return ApiResponse::error(403, "forbidden", "not your own code, and at most 200 friends and requests");
    if (!r.ok()) return Call::failure(r.outcome, "no player has that friend code");
    return ApiResponse::json(200, Json{{"playerId", r.value.playerId}, {"state", stateName(r.value.state)}});
}

ApiResponse FriendRoutes::accept(Call& call) {
    call.onlyQuery({});
    // Segments are counted after /v1: me is 0, friends is 1 and the id is 2. In getPicture(),
    // players is 0 and the id is 1.
    PlayerId from = Call::playerIdOf(call.segments.at(2));
    Outcome o = call.storage.acceptFriend(call.tokenHash, from, call.nowMs);
    if (o != Outcome::Ok) return Call::failure(o, "that player has not asked you");
    return ApiResponse::json(200, Json{{"playerId", from}, {"state", "accepted"}});
}

ApiResponse FriendRoutes::remove(Call& call) {
    call.onlyQuery({});
    PlayerId other = Call::playerIdOf(call.segments.at(2));
    Outcome o = call.storage.removeFriend(call.tokenHash, other);
    if (o != Outcome::Ok) return Call::failure(o, "that player is neither a friend nor a request");
    return ApiResponse::noContent();
}

ApiResponse FriendRoutes::putPicture(Call& call) {
    call.onlyQuery({});
    // Size and type come before sanitise(), so an oversized or mislabelled upload is refused
    // without being parsed.
    if (call.request.body.size() > RequestLimits::PICTURE_BYTES)
        throw RequestError(413, "too_large", "a picture is at most 64 KB");
    if (call.request.contentType != "image/png")
        throw RequestError(415, "unsupported_media_type", "a picture is sent as image/png");
    std::string why;
    auto png = PngPicture::sanitise(call.request.body, &why);
    if (!png) throw RequestError(400, "bad_picture", why);
    // What is stored is the output of sanitise(), not the bytes the client sent.
    Outcome o = call.storage.setPicture(call.tokenHash, *png);
    if (o != Outcome::Ok) return Call::failure(o);
    return ApiResponse::noContent();
}

ApiResponse FriendRoutes::deletePicture(Call& call) {
    call.onlyQuery({});
    // Removal uses the same storage call as an upload, so both share its failure handling.
    Outcome o = call.storage.setPicture(call.tokenHash, "");
    if (o != Outcome::Ok) return Call::failure(o);
    return ApiResponse::noContent();
}

ApiResponse FriendRoutes::getPicture(Call& call) {
    call.onlyQuery({});
    PlayerId of = Call::playerIdOf(call.segments.at(1));
    auto r = call.storage.picture(call.tokenHash, of);
    if (!r.ok()) return Call::failure(r.outcome, "that player wears their character");
    return ApiResponse{200, "image/png", std::move(r.value), 0};
}

}  // namespace zv::server
