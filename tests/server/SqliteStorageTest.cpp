// The SQLite engine's own behaviour: the file it keeps, its schema's versions. What every engine must do
// is the API suite's (ApiTest), run on each.

#include "Board.h"
#include "SqliteStorage.h"
#include "StorageFactory.h"

#include "server/ServerHarness.h"

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>

namespace zv::server {
namespace {

using zv::test::RawDb;
using zv::test::TempDir;
namespace harness = zv::server::test;

// The inner block destroys the first storage before the path is opened again, so the account found
// afterwards can only have come from the file. The raw connection then looks past the storage
// class at what SQLite itself holds.
TEST(SqliteStorageTest, OpensInWriteAheadModeWithEveryMigrationOnceAndKeepsDataAcrossOpens) {
    TempDir dir;
    std::string path = dir.file("server.sqlite3");
    {
        auto storage = StorageFactory::open("sqlite:" + path);
        ASSERT_TRUE(storage->ping());
        EXPECT_EQ(storage->engine(), "sqlite");
        ASSERT_TRUE(storage->createAccount("hash-a", "CODE0001", 1000).ok());
    }
    // This open meets a schema that is already at version 1. The "1|1" expected below is one
    // migration row whose highest version is 1, so a migration recorded a second time would show
    // as a count of 2.
    auto again = StorageFactory::open("sqlite:" + path);
    EXPECT_TRUE(again->account("hash-a").ok());
    RawDb raw(path);
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT COUNT(*), MAX(version) FROM schema_migrations"),
              std::vector<std::string>{"1|1"});
}

TEST(SqliteStorageTest, RefusesADatabaseFromANewerServer) {
    TempDir dir;
    std::string path = dir.file("server.sqlite3");
    { SqliteStorage storage(path); }
    // The storage opened and closed just before has made the schema_migrations table this insert
    // needs. Version 99 lies above the 1 that this server's own migrations reach.
    RawDb(path).exec("INSERT INTO schema_migrations VALUES (99, 'from the future', 0)");
    // The braces matter: written with parentheses, the statement would declare a variable called
    // path instead of opening the database.
    EXPECT_THROW(SqliteStorage{path}, StorageError);
}

TEST(SqliteStorageTest, RefusesUrlsOfNoKnownEngineAndFoldersItCannotWrite) {
    TempDir dir;
    // The last URL names a folder that was never made under the temporary one, so the engine has
    // to refuse it rather than create the folders on the way.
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
        // Every board is asked with its own order, because a ranking that the index does not
        // follow would make SQLite sort the rows for that board alone.
        std::string plan = storage.topScoresPlan(board.order, 100);
        // SQLite writes SEARCH with "(board=?)" when it goes straight to one board's stretch of
        // the index. It writes SCAN when it walks a whole table or index, and TEMP B-TREE when it
        // has to sort the rows itself, so the two checks below exclude both.
        EXPECT_NE(plan.find("SEARCH s USING INDEX scores_rank (board=?)"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("SCAN"), std::string::npos) << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << plan;
    }
}

TEST(SqliteStorageTest, AnalyticsEventsAreStoredWithTheServersReceiveTime) {
    harness::RunningServer server(harness::sqliteTestDatabase());
    auto p = server.newPlayer();
    ASSERT_EQ(server.client().call("PATCH", "/v1/me", p.token, Json{{"analyticsAllowed", true}}).status, 200);
    // Moving the clock 90 s past the account's creation keeps the candidate times apart: a
    // received_ms of START_MS + 90,000 is neither the creation time nor the 2020 time the client
    // claims.
    server.clock().advance(90'000);
    // The second event leaves out time and params on purpose. It must be stored all the same, with
    // nothing in client_time and an empty object for params.
    Json batch{{"events",
                {{{"name", "start_game"}, {"time", "2020-01-01T00:00:00.000Z"}, {"params", {{"game_mode", "hard"}}}},
                 {{"name", "share_score"}}}}};
    ASSERT_EQ(server.client().call("POST", "/v1/me/events", p.token, batch).status, 200);
    // The test reads the server's database file directly while the server is still running, so the
    // name here has to be the one the harness gives its SQLite database.
    RawDb raw(server.dir().file("server.sqlite3"));
    EXPECT_EQ(raw.rows("SELECT player_id, name, client_time, params, received_ms FROM analytics_events ORDER BY id"),
              (std::vector<std::string>{
                  std::to_string(p.id) + "|start_game|2020-01-01T00:00:00.000Z|{\"game_mode\":\"hard\"}|" +
                      std::to_string(harness::ManualClock::START_MS + 90'000),
                  std::to_string(p.id) + "|share_score||{}|" + std::to_string(harness::ManualClock::START_MS + 90'000)}));
}

}  // namespace
}  // namespace zv::server

// The writer's batches: the writes waiting together run in one commit, each in a savepoint of its own.
namespace zv::server {
namespace {

using zv::test::TempDir;

// Runs the writes on threads of their own while the writer is held, so that they wait together, then
// lets them run; the answers in order: 1 success, 0 an answer other than success, 2 a StorageError.
std::vector<int> sqliteBatchOf(SqliteStorage& storage, const std::vector<std::function<bool()>>& writes) {
    // The vector has its full size before any thread starts, and each thread writes only its own
    // element, so no lock is needed. A -1 left at the end would mean a write that gave no answer.
    std::vector<int> answers(writes.size(), -1);
    // An optional lets the hold end in the middle of the function. A plain local would last until
    // the return, and the joins would wait for writes that the hold keeps from running.
    std::optional<SqliteStorage::WriteHold> hold;
    hold.emplace(storage);
    std::vector<std::thread> writers;
    for (size_t i = 0; i < writes.size(); i++)
        writers.emplace_back([&, i] {
            // An exception that leaves a thread's function ends the whole program, so the expected
            // error is turned into an answer here.
            try {
                answers[i] = writes[i]() ? 1 : 0;
            } catch (const StorageError&) {
                answers[i] = 2;
            }
        });
    // Releasing before every write is queued would let the early ones commit on their own, and the
    // commit counts the tests compare would depend on thread timing.
    hold->awaitQueued(writes.size());
    hold.reset();
    for (std::thread& t : writers) t.join();
    return answers;
}

TEST(SqliteStorageTest, AFailingWriteInABatchAnswersItsOwnErrorWhileTheOthersCommitAndOutliveARestart) {
    TempDir dir;
    std::string path = dir.file("server.sqlite3");
    const BoardOrder& normal = Board::find("normal")->order;
    {
        // A bound of 64 is well above the six writes below, so all of them fit in a single batch.
        SqliteStorage storage(path, WriteBatching{64, 0});
        for (std::string who : {"a", "b", "c", "d", "e"})
            ASSERT_TRUE(storage.createAccount("hash-" + who, "CODE000" + who, 1000).ok());
        // Taken after the five accounts are made, so the differences below count the batch alone.
        WriteCounts before = storage.writeCounts();
        // Each write on a player of its own, so that their order in the batch changes no answer.
        std::vector<int> answers = sqliteBatchOf(storage, {
            [&] { return storage.submitScore("hash-a", normal, 500, 2000).ok(); },
            [&] { return storage.rotateToken("hash-b", "hash-a") == Outcome::Ok; },  // a hash someone holds
            [&] { return storage.createAccount("hash-f", "CODE000f", 2000).ok(); },
            [&] { return storage.rotateToken("hash-c", "hash-c2") == Outcome::Ok; },
            [&] { return storage.writeSavedGame("hash-d", SavedGameWrite{"zv_save", "", 1, "x", 7, false}, 2000).ok(); },
            [&] { return storage.writeSavedGame("hash-e", SavedGameWrite{"zv_save", "", 1, "y", 0, false}, 2000).ok(); },
        });
        // The 2 is the rotation to a hash that another account holds, which raises a StorageError.
        // The 0 is the saved game for hash-d, written against revision 7 where none is stored;
        // hash-e writes against 0 and succeeds.
        EXPECT_EQ(answers, (std::vector<int>{1, 2, 1, 1, 0, 1}));
        WriteCounts after = storage.writeCounts();
        // All six writes share one commit, and 5 committed plus 1 failed accounts for each of
        // them: the failure undid its own savepoint only.
        EXPECT_EQ(after.commits - before.commits, 1);
        EXPECT_EQ(after.committed - before.committed, 5);  // the stale saved game answered, writing nothing
        EXPECT_EQ(after.failed - before.failed, 1);
    }
    // The first storage is gone by now, so what follows is read from the file and shows what the
    // commit really kept.
    SqliteStorage again(path);
    auto top = again.topScores("hash-a", normal, 10);
    ASSERT_TRUE(top.ok());
    ASSERT_EQ(top.value.size(), 1u);
    EXPECT_EQ(top.value[0].value, 500);
    EXPECT_TRUE(again.account("hash-b").ok());  // its failed rotation took nothing back nor gave it away
    EXPECT_TRUE(again.account("hash-c2").ok());
    EXPECT_FALSE(again.account("hash-c").ok());
    EXPECT_TRUE(again.account("hash-f").ok());
    EXPECT_EQ(again.savedGame("hash-d", "zv_save").outcome, Outcome::NotFound);
    ASSERT_TRUE(again.savedGame("hash-e", "zv_save").ok());
    EXPECT_EQ(again.savedGame("hash-e", "zv_save").value.data, "y");
}

TEST(SqliteStorageTest, ABatchHoldsAtMostItsBoundOfWritesAndTheRestCommitInTheNext) {
    TempDir dir;
    // With at most two writes to a batch, the five below split into 2 + 2 + 1, hence the three
    // commits expected.
    SqliteStorage storage(dir.file("server.sqlite3"), WriteBatching{2, 0});
    std::vector<std::function<bool()>> writes;
    for (int i = 0; i < 5; i++)
        writes.push_back([&storage, i] {
            return storage.createAccount("hash-" + std::to_string(i), "CODE000" + std::to_string(i), 1000).ok();
        });
    WriteCounts before = storage.writeCounts();
    // The count of three holds because the helper queues all five writes before any runs; arriving
    // one by one they could take up to five commits.
    EXPECT_EQ(sqliteBatchOf(storage, writes), std::vector<int>(5, 1));
    WriteCounts after = storage.writeCounts();
    EXPECT_EQ(after.commits - before.commits, 3);
    EXPECT_EQ(after.committed - before.committed, 5);
    for (int i = 0; i < 5; i++) EXPECT_TRUE(storage.account("hash-" + std::to_string(i)).ok()) << i;
}

}  // namespace
}  // namespace zv::server
