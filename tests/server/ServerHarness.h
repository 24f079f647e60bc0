#pragma once
// The server as the API tests run it: the real HTTP server on loopback, on a port of its own, over a
// fresh database, with a clock the test moves, its log in a file of the test's folder; and a small
// client that speaks to it.
//
// Which database: the suite (ApiTest) is parameterised by a TestDatabase. SQLite's is
// sqliteTestDatabase(); another engine adds its own with
//     INSTANTIATE_TEST_SUITE_P(Postgresql, ApiTest, testing::Values(postgresqlTestDatabase()), testDatabaseName);
// in a file of its own (and GTEST_SKIP()s from freshUrl's caller, via available, where it has no cluster).

#include "Api.h"
#include "Clock.h"
#include "HttpServer.h"
#include "ServerLog.h"
#include "Storage.h"

#include "platform/core/Json.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Client;
}

namespace zv::server::test {

using zv::test::TempDir;

struct TestDatabase {
    std::string engine;  // "sqlite", "postgresql": the health answer's "db"
    // The URL of a fresh, empty database for one test; dir is that test's own folder.
    std::function<std::string(const TempDir& dir)> freshUrl;
    // False where this engine cannot run here (no cluster): the tests skip.
    std::function<bool()> available = [] { return true; };
};
TestDatabase sqliteTestDatabase();
inline void PrintTo(const TestDatabase& db, std::ostream* out) { *out << db.engine; }
std::string testDatabaseName(const testing::TestParamInfo<TestDatabase>& info);

class ManualClock : public Clock {
public:
    // 2026-12-24T12:00:00Z: a fixed start, so that stored times are known.
    static constexpr int64_t START_MS = 1'798'113'600'000;
    int64_t nowMs() override { return START_MS + elapsed_; }
    int64_t monotonicMs() override { return elapsed_; }
    void advance(int64_t ms) { elapsed_ += ms; }

private:
    std::atomic<int64_t> elapsed_{0};
};

// Limits high enough that a test's own requests never meet them.
ApiSettings unlimitedSettings();

struct Answer {
    int status = 0;  // 0 when the request got no answer
    Json json;       // the body parsed, null when it is no JSON
    std::string body;
    std::string contentType;
    std::string retryAfter;
};

class TestClient {
public:
    explicit TestClient(int port);
    ~TestClient();
    Answer get(const std::string& path, const std::string& token = "");
    Answer del(const std::string& path, const std::string& token = "");
    Answer send(const std::string& method, const std::string& path, const std::string& token, const std::string& body,
                const std::string& contentType = "application/json",
                const std::vector<std::pair<std::string, std::string>>& headers = {});
    // body as JSON text.
    Answer call(const std::string& method, const std::string& path, const std::string& token, const Json& body) {
        return send(method, path, token, body.dump());
    }

private:
    std::unique_ptr<httplib::Client> http_;
};

class RunningServer {
public:
    explicit RunningServer(const TestDatabase& db, const ApiSettings& settings = unlimitedSettings(),
                           bool trustProxy = false);
    ~RunningServer();

    int port() const { return http_->port(); }
    ManualClock& clock() { return clock_; }
    Storage& storage() { return *storage_; }
    TestClient& client() { return *client_; }
    const TempDir& dir() const { return dir_; }
    std::string logFile() const { return dir_.file("server.log"); }
    // Everything the server logged so far.
    std::string logText();

    // A new account: its id, token and friend code.
    struct Player {
        int64_t id = 0;
        std::string token;
        std::string friendCode;
    };
    Player newPlayer(const std::string& name = "");

private:
    TempDir dir_;
    ManualClock clock_;
    std::unique_ptr<ServerLog> log_;
    std::unique_ptr<Storage> storage_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<HttpServer> http_;
    std::thread thread_;
    std::atomic<bool> served_{false};
    std::unique_ptr<TestClient> client_;
};

// A PNG of w x h pixels, every pixel of one colour, with a text chunk that must not survive.
std::string makePng(unsigned w, unsigned h, bool withText = true);
// The size of a PNG; {0, 0} when it cannot be read.
std::pair<unsigned, unsigned> pngSize(const std::string& png);

}  // namespace zv::server::test

namespace zv::server::test {

// The API suite's fixture: one running server per test, over the parameter's database.
class ApiTest : public testing::TestWithParam<TestDatabase> {
protected:
    void SetUp() override {
        if (!GetParam().available()) GTEST_SKIP() << GetParam().engine << " is not available here";
        server_ = std::make_unique<RunningServer>(GetParam());
    }
    RunningServer& server() { return *server_; }
    TestClient& http() { return server_->client(); }

    std::unique_ptr<RunningServer> server_;
};

}  // namespace zv::server::test
