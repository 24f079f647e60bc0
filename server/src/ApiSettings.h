#pragma once
// The API's tunable limits (command-line flags of the server, ServerOptions).

namespace zv::server {

struct ApiSettings {
    // Requests a second and bursts, per bearer token and per client address; 0 switches one off.
    double tokenRate = 10;
    double tokenBurst = 60;
    double addressRate = 30;
    double addressBurst = 300;
};

}  // namespace zv::server
