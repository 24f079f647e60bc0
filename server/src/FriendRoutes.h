#pragma once
// /v1/me/friends and the pictures: friend requests by friend code, accepting, removing, the list; a
// player's own picture upload and anyone's picture.

#include "Call.h"

namespace zv::server {

class FriendRoutes {
public:
    static ApiResponse list(Call& call);          // GET /v1/me/friends
    static ApiResponse request(Call& call);       // POST /v1/me/friends {"friendCode"}
    static ApiResponse accept(Call& call);        // POST /v1/me/friends/{id}/accept
    static ApiResponse remove(Call& call);        // DELETE /v1/me/friends/{id}
    static ApiResponse putPicture(Call& call);    // PUT /v1/me/picture (image/png)
    static ApiResponse deletePicture(Call& call); // DELETE /v1/me/picture
    static ApiResponse getPicture(Call& call);    // GET /v1/players/{id}/picture
};

}  // namespace zv::server
