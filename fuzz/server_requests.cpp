// Fuzzes the server's request handling (Api::handle) straight, without HTTP, over an in-memory SQLite
// database: any method, path, query, token and body is answered, never with a 5xx (the database in
// memory cannot fail) and always with JSON for a JSON answer, an error's answer holding "error".
//
// An input is lines: "METHOD /path?query", then who asks ("0" nobody, "1" or "2" one of two players
// made at start, anything else the Authorization header as given), then the Content-Type, then the body.

#include "Api.h"
#include "Clock.h"
#include "SqliteStorage.h"

#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

using namespace zv::server;

class StillClock : public Clock {
public:
    int64_t nowMs() override { return 1'798'113'600'000 + ticks_; }
    int64_t monotonicMs() override { return ticks_++; }

private:
    int64_t ticks_ = 0;
};

struct World {
    StillClock clock;
    std::unique_ptr<SqliteStorage> storage;
    std::unique_ptr<Api> api;
    std::string tokens[2];
    int runs = 0;

    void reset() {
        api.reset();
        storage = std::make_unique<SqliteStorage>(":memory:");
        ApiSettings unlimited;
        unlimited.tokenRate = 0;
        unlimited.addressRate = 0;
        api = std::make_unique<Api>(*storage, clock, nullptr, unlimited);
        for (std::string& token : tokens) {
            ApiRequest make{"POST", "/v1/accounts", {}, "", "", "", "fuzz"};
            token = zv::Json::parse(api->handle(make).body)["token"].get<std::string>();
        }
        runs = 0;
    }
};

World& world() {
    static World w;
    return w;
}

std::string line(const std::string& text, size_t& at) {
    size_t end = text.find('\n', at);
    std::string out = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    zv::Log::setConsoleLevel(zv::Log::Level::Off);
    world().reset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World& w = world();
    // What the fuzzer writes piles up in memory: start again now and then.
    if (++w.runs > 20'000) w.reset();
    std::string text(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    ApiRequest r;
    std::string first = line(text, at);
    size_t space = first.find(' ');
    r.method = first.substr(0, space);
    std::string target = space == std::string::npos ? std::string() : first.substr(space + 1);
    size_t q = target.find('?');
    r.path = target.substr(0, q);
    if (q != std::string::npos) {
        std::string query = target.substr(q + 1);
        size_t start = 0;
        while (start <= query.size()) {
            size_t amp = query.find('&', start);
            std::string pair = query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
            size_t eq = pair.find('=');
            r.query.emplace_back(pair.substr(0, eq), eq == std::string::npos ? std::string() : pair.substr(eq + 1));
            if (amp == std::string::npos) break;
            start = amp + 1;
        }
    }
    std::string who = line(text, at);
    if (who == "1" || who == "2") r.authorization = "Bearer " + w.tokens[who == "1" ? 0 : 1];
    else if (who != "0") r.authorization = who;
    r.contentType = line(text, at);
    r.body = text.substr(at);
    r.remoteAddress = "fuzz";

    ApiResponse answer = w.api->handle(r);
    if (answer.status < 200 || answer.status >= 500) __builtin_trap();
    if (answer.contentType == "application/json") {
        zv::Json body = zv::Json::parse(answer.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) __builtin_trap();
        if (answer.status >= 400 && !body["error"].is_string()) __builtin_trap();
    }
    return 0;
}
