// The SQLite engine's own behaviour: the file it keeps, its schema's versions. What every engine must do
// is the API suite's (ApiTest), run on each.

#include "SqliteStorage.h"
#include "StorageFactory.h"

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include <gtest/gtest.h>

namespace zv::server {
namespace {

TEST(SqliteStorageTest, OpensInWriteAheadModeWithEveryMigrationOnceAndKeepsDataAcrossOpens) {
    test::TempDir dir;
    std::string path = dir.file("server.sqlite3");
    {
        auto storage = StorageFactory::open("sqlite:" + path);
        ASSERT_TRUE(storage->ping());
        EXPECT_EQ(storage->engine(), "sqlite");
        ASSERT_TRUE(storage->createAccount("hash-a", "CODE0001", 1000).ok());
    }
    auto again = StorageFactory::open("sqlite:" + path);
    EXPECT_TRUE(again->account("hash-a").ok());
    test::RawDb raw(path);
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(raw.rows("SELECT COUNT(*), MAX(version) FROM schema_migrations"),
              std::vector<std::string>{"1|1"});
}

TEST(SqliteStorageTest, RefusesADatabaseFromANewerServer) {
    test::TempDir dir;
    std::string path = dir.file("server.sqlite3");
    { SqliteStorage storage(path); }
    test::RawDb(path).exec("INSERT INTO schema_migrations VALUES (99, 'from the future', 0)");
    EXPECT_THROW(SqliteStorage{path}, StorageError);
}

TEST(SqliteStorageTest, RefusesUrlsOfNoKnownEngineAndFoldersItCannotWrite) {
    test::TempDir dir;
    for (const std::string& url :
         std::vector<std::string>{"mysql://x", "sqlite:", "", "sqlite:" + dir.file("missing/folder/db.sqlite3")})
        EXPECT_THROW(StorageFactory::open(url), StorageError) << url;
}

}  // namespace
}  // namespace zv::server
