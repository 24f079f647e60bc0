#pragma once
// /v1/accounts and /v1/me: the anonymous account, its profile, its token, its deletion.

#include "Call.h"

namespace zv::server {

class AccountRoutes {
public:
    // POST /v1/accounts: no token needed; answers the new account's id, token and friend code.
    static ApiResponse create(Call& call);
    static ApiResponse show(Call& call);       // GET /v1/me
    static ApiResponse update(Call& call);     // PATCH /v1/me
    static ApiResponse remove(Call& call);     // DELETE /v1/me
    static ApiResponse rotate(Call& call);     // POST /v1/me/token

    static Json toJson(const Account& account);
    // How a player's picture is drawn: {"character": id} and, when they uploaded one, "url".
    static Json pictureJson(PlayerId id, int32_t character, bool hasPicture);
};

}  // namespace zv::server
