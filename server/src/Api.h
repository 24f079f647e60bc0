#pragma once
// The whole API, independent of HTTP: a request in, an answer out. It rates, routes, reads and checks
// the request, authenticates it, makes the one storage call it needs and writes the JSON answer.
// handle() never throws and answers bad input with 4xx and a JSON error; only a storage that fails
// gives 503. Safe from several threads at once (as safe as the storage, which must be).

#include "ApiRequest.h"
#include "ApiResponse.h"
#include "ApiSettings.h"
#include "Clock.h"
#include "RateLimiter.h"
#include "Storage.h"

#include <string>
#include <vector>

namespace zv::server {

class ServerLog;
struct Call;

class Api {
public:
    // Every reference must outlive the Api; log may be null.
    Api(Storage& storage, Clock& clock, ServerLog* log, const ApiSettings& settings = {});

    ApiResponse handle(const ApiRequest& request);

private:
    ApiResponse dispatch(const ApiRequest& request, std::string& route);

    Storage& storage_;
    Clock& clock_;
    ServerLog* log_;
    RateLimiter byToken_;
    RateLimiter byAddress_;
};

}  // namespace zv::server
