// A database that stops answering: health says so with 503, requests get 503 with a JSON error, and the
// server goes on serving.

#include "ServerHarness.h"

#include "SqliteStorage.h"

#include <atomic>

namespace zv::server::test {
namespace {

// The real SQLite engine, with a switch that makes it fail as a database gone away would.
class FlakyStorage : public SqliteStorage {
public:
    using SqliteStorage::SqliteStorage;
    std::atomic<bool> down{false};

    bool ping() override { return !down && SqliteStorage::ping(); }
    Result<Account> account(const std::string& tokenHash) override {
        if (down) throw StorageError("connection lost");
        return SqliteStorage::account(tokenHash);
    }
};

TEST(ApiUnavailableTest, WhileTheDatabaseDoesNotAnswerHealthAndRequestsSay503) {
    TempDir dir;
    FlakyStorage storage(dir.file("server.sqlite3"));
    ManualClock clock;
    ServerLog log(dir.file("server.log"), false);
    Api api(storage, clock, &log, unlimitedSettings());
    HttpServer http(api, &log, false);
    ASSERT_TRUE(http.bind("127.0.0.1", 0));
    std::atomic<bool> served{false};
    std::thread loop([&] {
        http.serve();
        served = true;
    });
    {
        TestClient client(http.port());
        std::string token = client.send("POST", "/v1/accounts", "", "").json["token"];
        storage.down = true;
        Answer health = client.get("/v1/health");
        EXPECT_EQ(health.status, 503);
        EXPECT_EQ(health.json, (Json{{"status", "unavailable"}, {"db", "sqlite"}}));
        Answer me = client.get("/v1/me", token);
        EXPECT_EQ(me.status, 503);
        EXPECT_EQ(me.json["error"], "unavailable");
        storage.down = false;
        EXPECT_EQ(client.get("/v1/health").status, 200);
        EXPECT_EQ(client.get("/v1/me", token).status, 200);
    }
    while (!http.running() && !served) std::this_thread::yield();
    http.stop();
    loop.join();
}

}  // namespace
}  // namespace zv::server::test
