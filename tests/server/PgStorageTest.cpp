// The PostgreSQL engine's own behaviour: its schema's versions, the plan of a board's top, requests of
// one player racing each other on a pool of connections, and a database that goes away and comes back.
// What every engine must do is the API suite's (ApiTest), run on each. These run under `make test-pg`.

#include "Api.h"
#include "Board.h"
#include "PgStorage.h"
#include "StorageFactory.h"

#include "server/PgTestDatabase.h"
#include "server/ServerHarness.h"
#include "server/TcpProxy.h"

#include <gtest/gtest.h>
#include <pqxx/pqxx>

#include <regex>
#include <set>
#include <thread>

namespace zv::server {
namespace {

namespace harness = zv::server::test;

class PgStorageTest : public testing::Test {
protected:
    void SetUp() override {
        if (harness::pgTestClusterUrl().empty())
            GTEST_SKIP() << harness::PG_URL_VARIABLE << " is not set: `make test-pg` runs these";
        url_ = harness::freshPgSchemaUrl();
    }
    // The raw rows of a query on this test's schema, each row's fields joined by '|'.
    std::vector<std::string> rows(const std::string& sql) {
        pqxx::connection c(url_);
        pqxx::work w(c);
        std::vector<std::string> out;
        for (const auto& row : w.exec(sql)) {
            std::string line;
            for (const auto& field : row) line += (line.empty() ? "" : "|") + std::string(field.c_str());
            out.push_back(line);
        }
        w.commit();
        return out;
    }
    std::string url_;
};

const Board& normalBoard() { return *Board::find("normal"); }

TEST_F(PgStorageTest, AppliesEveryMigrationOnceAndKeepsDataAcrossOpens) {
    {
        auto storage = StorageFactory::open(url_, 2);
        ASSERT_TRUE(storage->ping());
        EXPECT_EQ(storage->engine(), "postgresql");
        ASSERT_TRUE(storage->createAccount("hash-a", "CODE0001", 1000).ok());
    }
    auto again = StorageFactory::open(url_, 2);
    EXPECT_TRUE(again->account("hash-a").ok());
    EXPECT_EQ(rows("SELECT COUNT(*), MAX(version) FROM schema_migrations"), std::vector<std::string>{"1|1"});
}

TEST_F(PgStorageTest, RefusesADatabaseFromANewerServer) {
    { PgStorage storage(url_, 1); }
    rows("INSERT INTO schema_migrations VALUES (99, 'from the future', 0)");
    EXPECT_THROW(PgStorage(url_, 1), StorageError);
}

TEST_F(PgStorageTest, ServersStartingTogetherMigrateOnce) {
    std::vector<std::thread> starts;
    std::atomic<int> opened{0};
    for (int i = 0; i < 4; i++)
        starts.emplace_back([&] {
            PgStorage storage(url_, 1);
            opened++;
        });
    for (auto& t : starts) t.join();
    EXPECT_EQ(opened, 4);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM schema_migrations"), std::vector<std::string>{"1"});
}

// PostgreSQL plans by the table's statistics, so the boards hold what a live server's would: thousands
// of players on each, analysed.
TEST_F(PgStorageTest, ABoardsTopIsReadFromTheRankingIndex) {
    PgStorage storage(url_, 1);
    rows("INSERT INTO players (token_hash, friend_code, created_ms) "
         "SELECT 'hash-' || g, 'CODE' || g, 0 FROM generate_series(1, 5000) g");
    rows("INSERT INTO scores (board, player_id, value, sort_key, updated_ms) "
         "SELECT b, p.id, p.id % 997, -(p.id % 997), p.id FROM players p, "
         "(VALUES ('normal'), ('time_attack_50'), ('Race')) AS boards (b)");
    rows("ANALYZE");
    for (const char* name : {"normal", "time_attack_50", "Race"}) {
        std::string plan = storage.topScoresPlan(Board::find(name)->order, 100);
        EXPECT_TRUE(std::regex_search(plan, std::regex("Index (Only )?Scan using scores_rank on scores"))) << plan;
        EXPECT_EQ(plan.find("Sort"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("Seq Scan on scores"), std::string::npos) << plan;
    }
}

// SQLite writes one transaction at a time; here a player's requests may run on several connections at
// once, and each must still see the others' outcome.
TEST_F(PgStorageTest, RacingRequestsOfOnePlayerEndAsIfTheyRanOneAfterAnother) {
    constexpr int THREADS = 8;
    PgStorage storage(url_, THREADS);
    ASSERT_TRUE(storage.createAccount("hash-a", "CODE000A", 1000).ok());
    ASSERT_TRUE(storage.createAccount("hash-b", "CODE000B", 1000).ok());

    auto race = [&](auto&& body) {
        std::vector<std::thread> threads;
        for (int i = 0; i < THREADS; i++) threads.emplace_back([&, i] { body(i); });
        for (auto& t : threads) t.join();
    };

    // Eight devices write the first copy of the saved game: one wins, seven are told of the conflict.
    std::atomic<int> written{0}, conflicts{0};
    race([&](int i) {
        SavedGameWrite w{"zv_save", "device " + std::to_string(i), 1000 + i, "data", 0, false};
        Outcome o = storage.writeSavedGame("hash-a", w, 2000).outcome;
        (o == Outcome::Ok ? written : conflicts)++;
    });
    EXPECT_EQ(written, 1);
    EXPECT_EQ(conflicts, THREADS - 1);
    EXPECT_EQ(storage.savedGame("hash-a", "zv_save").value.meta.version, 1);

    // Scores posted at once keep the best of them.
    race([&](int i) { storage.submitScore("hash-a", normalBoard().order, 10 + i, 3000); });
    EXPECT_EQ(storage.submitScore("hash-a", normalBoard().order, 1, 4000).value.best, 10 + THREADS - 1);

    // Steps reported at once end at the largest total, and exactly one report completes it.
    std::atomic<int> completions{0};
    race([&](int i) {
        AchievementReport r{"climber", std::nullopt, int64_t{4 + i}, 4 + THREADS - 1};
        if (storage.reportAchievement("hash-a", r, 5000).value.newlyDone) completions++;
    });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(storage.achievements("hash-a").value.at(0).steps, 4 + THREADS - 1);

    // Two players asking each other at once become friends.
    std::string codes[] = {"CODE000B", "CODE000A"}, hashes[] = {"hash-a", "hash-b"};
    std::vector<std::thread> asks;
    for (int i = 0; i < 2; i++) asks.emplace_back([&, i] { storage.requestFriend(hashes[i], codes[i], 6000); });
    for (auto& t : asks) t.join();
    EXPECT_EQ(storage.friends("hash-a").value.friends.size(), 1u);
    EXPECT_EQ(storage.friends("hash-b").value.friends.size(), 1u);
}

// The server's connection to the database is cut (the database restarted, the network failed) and mended:
// health and requests answer 503 in between, and 200 again afterwards without a restart of the server.
TEST_F(PgStorageTest, HealthAnswers503WhileTheDatabaseIsAwayAndTheServiceComesBackByItself) {
    std::smatch port;
    std::string base = harness::pgTestClusterUrl();
    ASSERT_TRUE(std::regex_search(base, port, std::regex(":(\\d+)/")));
    harness::TcpProxy proxy(std::stoi(port[1]));
    std::string viaProxy = std::regex_replace(url_, std::regex(":\\d+/"), ":" + std::to_string(proxy.port()) + "/",
                                              std::regex_constants::format_first_only);
    PgPool::Options options;
    options.size = 3;
    options.retryDelay = std::chrono::milliseconds(0);  // every request after the mend may try again
    PgStorage storage(viaProxy, options);
    harness::ManualClock clock;
    Api api(storage, clock, nullptr, harness::unlimitedSettings());

    auto request = [&](const std::string& method, const std::string& path, const std::string& token = "",
                       const std::string& body = "") {
        ApiRequest r;
        r.method = method;
        r.path = path;
        r.remoteAddress = "127.0.0.1";
        if (!token.empty()) r.authorization = "Bearer " + token;
        if (!body.empty()) r.contentType = "application/json";
        r.body = body;
        return api.handle(r);
    };
    ApiResponse made = request("POST", "/v1/accounts", "", "{}");
    ASSERT_EQ(made.status, 201) << made.body;
    std::string token = Json::parse(made.body).at("token").get<std::string>();
    auto post = [&](int value) {
        return request("POST", "/v1/leaderboards/normal/scores", token,
                       Json{{"value", value}, {"runMs", 600000}}.dump());
    };
    ASSERT_EQ(post(40).status, 200);
    ASSERT_EQ(request("GET", "/v1/health").status, 200);

    proxy.cut();
    for (int i = 0; i < 3; i++) {  // each pooled connection finds itself dead in turn
        ApiResponse health = request("GET", "/v1/health");
        EXPECT_EQ(health.status, 503) << health.body;
        EXPECT_EQ(Json::parse(health.body).value("status", ""), "unavailable");
        EXPECT_EQ(post(41 + i).status, 503);
    }

    proxy.mend();
    EXPECT_EQ(request("GET", "/v1/health").status, 200);
    ApiResponse after = post(50);
    ASSERT_EQ(after.status, 200) << after.body;
    EXPECT_EQ(Json::parse(after.body).at("best"), 50);
}

}  // namespace
}  // namespace zv::server
