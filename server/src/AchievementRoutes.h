#pragma once
// /v1/me/achievements: the caller's progress, reported as a percent or as a total of steps.

#include "Call.h"

namespace zv::server {

class AchievementRoutes {
public:
    static ApiResponse list(Call& call);    // GET /v1/me/achievements
    static ApiResponse report(Call& call);  // POST /v1/me/achievements/{id}
    // True for an achievement id: 1 to 64 of letters, digits, '_', '.' and '-'.
    static bool isId(const std::string& id);
};

}  // namespace zv::server
