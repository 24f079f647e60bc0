#pragma once
// /v1/me/events: a batch of analytics events from a player who allowed uploading them.

#include "Call.h"

namespace zv::server {

class AnalyticsRoutes {
public:
    static ApiResponse post(Call& call);  // POST /v1/me/events
};

}  // namespace zv::server
