#pragma once
// /v1/me/saves/zv_save: the player's one saved game, read whole, written against the version it
// replaces.

#include "Call.h"

namespace zv::server {

class SavedGameRoutes {
public:
    static constexpr const char* SAVE_NAME = "zv_save";

    static ApiResponse read(Call& call);   // GET
    static ApiResponse write(Call& call);  // PUT
};

}  // namespace zv::server
