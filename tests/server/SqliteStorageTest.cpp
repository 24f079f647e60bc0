// The SQLite engine's own behaviour: the file it keeps, its schema's versions. What every engine must do
// is the API suite's (ApiTest), run on each.

#include "Board.h"
#include "SqliteStorage.h"
#include "StorageFactory.h"

#include "server/ServerHarness.h"

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include <gtest/gtest.h>

namespace zv::server {
namespace {

using zv::test::RawDb;
using zv::test::TempDir;
namespace harness = zv::server::test;

// The first storage is closed at the end of the inner block, so what the second one finds can only
// come from the file. That second open also meets a schema already migrated, which is where a
// migration run twice would show.
TEST(SqliteStorageTest, OpensInWriteAheadModeWithEveryMigrationOnceAndKeepsDataAcrossOpens) {
    TempDir dir;
    std::string path = dir.file("server.sqlite3");
    {
        auto storage = StorageFactory::open("sqlite:" + path);
        ASSERT_TRUE(storage->ping());
        EXPECT_EQ(storage->engine(), "sqlite");
        ASSERT_TRUE(storage->createAccount("hash-a", "CODE0001", 1000).ok());
    }
    auto again = StorageFactory::open("sqlite:" + path);
    EXPECT_TRUE(again->account("hash-a").ok());
    RawDb raw(path);
    // The WAL mode is kept in the database file itself, which is why a separate raw connection can
    // see what the storage chose.
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // One row whose version is 1. The same migration recorded twice would read 2|1, and a second
    // migration added to the schema turns the expected row into 2|2.
    EXPECT_EQ(raw.rows("SELECT COUNT(*), MAX(version) FROM schema_migrations"),
              std::vector<std::string>{"1|1"});
}

TEST(SqliteStorageTest, RefusesADatabaseFromANewerServer) {
    TempDir dir;
    std::string path = dir.file("server.sqlite3");
    { SqliteStorage storage(path); }
    // The storage opened and closed just above has made the table this row goes into; 99 is far
    // above the highest version the first test finds, 1.
    RawDb(path).exec("INSERT INTO schema_migrations VALUES (99, 'from the future', 0)");
    // The braces matter: SqliteStorage(path); as a statement would declare a new variable called
    // path instead of opening the file.
    EXPECT_THROW(SqliteStorage{path}, StorageError);
}

TEST(SqliteStorageTest, RefusesUrlsOfNoKnownEngineAndFoldersItCannotWrite) {
    TempDir dir;
    // The last URL names a known engine, but its parent folders do not exist, so it fails on
    // opening the file and shows that folders are not created on the way.
    for (const std::string& url :
         std::vector<std::string>{"mysql://x", "sqlite:", "", "sqlite:" + dir.file("missing/folder/db.sqlite3")})
        EXPECT_THROW(StorageFactory::open(url), StorageError) << url;
}

}  // namespace
}  // namespace zv::server

namespace zv::server {
namespace {

using zv::test::RawDb;
using zv::test::TempDir;
namespace harness = zv::server::test;

TEST(SqliteStorageTest, TheTopOfABoardIsReadFromItsRankingIndexNeverAScanOrASort) {
    TempDir dir;
    SqliteStorage storage(dir.file("server.sqlite3"));
    for (const Board& board : Board::all()) {
        std::string plan = storage.topScoresPlan(board.order, 100);
        // The match is on SQLite's own plan wording, including the alias s and the index name, so
        // renaming either in the query or the schema fails here. SEARCH with board=? means a seek
        // straight to one board's entries.
        EXPECT_NE(plan.find("SEARCH s USING INDEX scores_rank (board=?)"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
        // SQLite names a temporary B-tree in the plan when it has to sort rows that the index does
        // not already give in order.
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    }
}

TEST(SqliteStorageTest, AnalyticsEventsAreStoredWithTheServersReceiveTime) {
    harness::RunningServer server(harness::sqliteTestDatabase());
    auto p = server.newPlayer();
    ASSERT_EQ(server.client().call("PATCH", "/v1/me", p.token, Json{{"analyticsAllowed", true}}).status, 200);
    // Moves the server 90 s past its start, so the expected receive time differs both from the
    // start and from the 2020 time the client claims.
    server.clock().advance(90'000);
    // The second event leaves out time and params: its row below has nothing between the bars for
    // the time, and {} for the params.
    Json batch{{"events",
                {{{"name", "start_game"}, {"time", "2020-01-01T00:00:00.000Z"}, {"params", {{"game_mode", "hard"}}}},
                 {{"name", "share_score"}}}}};
    ASSERT_EQ(server.client().call("POST", "/v1/me/events", p.token, batch).status, 200);
    RawDb raw(server.dir().file("server.sqlite3"));
    EXPECT_EQ(raw.rows("SELECT player_id, name, client_time, params, received_ms FROM analytics_events ORDER BY id"),
              (std::vector<std::string>{
                  std::to_string(p.id) + "|start_game|2020-01-01T00:00:00.000Z|{\"game_mode\":\"hard\"}|" +
                      std::to_string(harness::ManualClock::START_MS + 90'000),
                  std::to_string(p.id) + "|share_score||{}|" + std::to_string(harness::ManualClock::START_MS + 90'000)}));
}

}  // namespace
}  // namespace zv::server
