/*
 * Serves the anonymous account's life cycle: creating it, showing and changing its profile,
 * replacing its token and deleting it. Each handler checks the query first, then any body it
 * reads, makes its storage call and turns an outcome other than Ok into an error answer. Storage
 * is given only a token's hash, so the plain token exists in the answer of create or rotate and
 * cannot be read back later.
 */
#include "AccountRoutes.h"

#include "DisplayName.h"
#include "JsonBody.h"
#include "RequestError.h"
#include "RequestLimits.h"
#include "Secrets.h"

namespace zv::server {

Json AccountRoutes::pictureJson(PlayerId id, int32_t character, bool hasPicture) {
    Json p{{"character", character}};
    if (hasPicture) p["url"] = "/v1/players/" + std::to_string(id) + "/picture";
    return p;
}

// A player without a name is stored with an empty text, which goes out as JSON null.
Json AccountRoutes::toJson(const Account& a) {
    return Json{{"playerId", a.id},
                {"name", a.name.empty() ? Json(nullptr) : Json(a.name)},
                {"friendCode", a.friendCode},
                {"picture", pictureJson(a.id, a.character, a.hasPicture)},
                {"analyticsAllowed", a.analyticsAllowed},
                {"createdMs", a.createdMs}};
}

ApiResponse AccountRoutes::create(Call& call) {
    call.onlyQuery({});
    // A body is optional here. When there is one, the object is built just for the checks its
    // constructor makes, with no member allowed.
    if (!call.request.body.empty()) JsonBody body(call.request, {}, RequestLimits::BODY_BYTES);
    std::string token = Secrets::newToken();
    std::string hash = Secrets::hashToken(token);
    // A friend code is short enough to be drawn twice now and then: draw again.
    for (int attempt = 0; attempt < 8; attempt++) {
        // The token and its hash stay the same over all attempts; only the friend code is drawn
        // anew. Any other failure ends the loop at once.
        auto made = call.storage.createAccount(hash, Secrets::newFriendCode(), call.nowMs);
        if (made.outcome == Outcome::Taken) continue;
        if (!made.ok()) return Call::failure(made.outcome);
        Json answer = toJson(made.value);
        answer["token"] = token;
        return ApiResponse::json(201, answer);
    }
    return ApiResponse::error(503, "unavailable", "no free friend code was found; try again");
}

ApiResponse AccountRoutes::show(Call& call) {
    call.onlyQuery({});
    auto me = call.storage.account(call.tokenHash);
    if (!me.ok()) return Call::failure(me.outcome);
    return ApiResponse::json(200, toJson(me.value));
}

ApiResponse AccountRoutes::update(Call& call) {
    call.onlyQuery({});
    JsonBody body(call.request, {"name", "character", "analyticsAllowed"}, RequestLimits::BODY_BYTES);
    ProfileChange change;
    if (body.has("name")) {
        const Json& v = body.object()["name"];
        // A null name is refused here too, so a PATCH can change a name but not clear it.
        if (!v.is_string()) throw RequestError::bad("'name' must be a text");
        std::string name = v.get<std::string>();
        if (auto why = DisplayName::problem(name)) throw RequestError::bad(*why);
        change.name = name;
        // The key is set together with the name, so that storage gets both or neither.
        change.nameKey = DisplayName::key(name);
    }
    // A member left out of the body leaves its field in the change unset.
    if (auto c = body.integer("character", 0, RequestLimits::CHARACTER_MAX)) change.character = static_cast<int32_t>(*c);
    change.analyticsAllowed = body.boolean("analyticsAllowed");
    auto me = call.storage.updateProfile(call.tokenHash, change);
    if (!me.ok()) return Call::failure(me.outcome);
    return ApiResponse::json(200, toJson(me.value));
}

ApiResponse AccountRoutes::remove(Call& call) {
    call.onlyQuery({});
    Outcome o = call.storage.deleteAccount(call.tokenHash);
    if (o != Outcome::Ok) return Call::failure(o);
    return ApiResponse::noContent();
}

ApiResponse AccountRoutes::rotate(Call& call) {
    call.onlyQuery({});
    if (!call.request.body.empty()) JsonBody body(call.request, {}, RequestLimits::BODY_BYTES);
    std::string token = Secrets::newToken();
    // The old hash finds the account and the new one takes its place. On failure the fresh token
    // is dropped and never shown.
    Outcome o = call.storage.rotateToken(call.tokenHash, Secrets::hashToken(token));
    if (o != Outcome::Ok) return Call::failure(o);
    return ApiResponse::json(200, Json{{"token", token}});
}

}  // namespace zv::server
