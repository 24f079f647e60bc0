#pragma once
// One request as the API sees it, whatever carried it: the HTTP server fills it in, the fuzzer and
// some tests build it themselves.

#include <string>
#include <utility>
#include <vector>

namespace zv::server {

struct ApiRequest {
    std::string method;         // "GET", "POST", ...
    std::string path;           // "/v1/me", without the query
    std::vector<std::pair<std::string, std::string>> query;  // decoded, in order
    std::string authorization;  // the Authorization header's value, empty when none
    std::string contentType;    // the Content-Type header's value, empty when none
    std::string body;
    std::string remoteAddress;  // the client's address, for the per-address rate
};

}  // namespace zv::server
