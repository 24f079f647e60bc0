/*
 * Exercises a key-value settings store kept in an SQLite table, mostly on real files in a
 * temporary folder. Most tests follow one path: open, change, flush, then close and open again,
 * and they judge the result both through the store's getters and through a second raw connection
 * or the file's bytes. A change has to be flushed before another connection can see it, so the
 * place of each flush is part of what is tested. The cases run from plain round trips through
 * failed writes, unusable files and rows, and read-only folders to the size of the write-ahead log
 * and the sandbox. Loops over cases share the fixture's log capture, so they match lines by path
 * or clear it first.
 */
#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"
#include "support/RawDb.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using zv::SettingsStore;

namespace {

using zv::test::RawDb;

// A file that does not exist reads as an empty string, because the iterators of a stream that
// failed to open are at their end at once. Callers use this for a `-wal` file that may not be
// there.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed when the statement ends, and the bytes
// can be read back as soon as this returns.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Picks the setter by the alternative the value holds. The last branch takes whatever is neither
// int nor float to be text; std::get would throw if Value gained a further alternative.
void put(SettingsStore& store, const std::string& key, const SettingsStore::Value& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) store.setInt(key, *i);
    else if (const float* f = std::get_if<float>(&value)) store.setFloat(key, *f);
    else store.setString(key, std::get<std::string>(value));
}

// Floats compare by bits, so -0.0 and 0.0 differ.
bool holds(const SettingsStore& store, const std::string& key, const SettingsStore::Value& want) {
    // Each getter below is given a default that differs from the wanted value, so a getter that
    // falls back to its default cannot pass for one that found the key.
    if (!store.hasKey(key)) return false;
    // Flipping the lowest bit gives a different int for any input and cannot overflow: 7 asks with
    // 6, and the largest int with the one below it.
    if (const int32_t* i = std::get_if<int32_t>(&want)) return store.getInt(key, *i ^ 1) == *i;
    // NaN as the default has other bits than any number, infinities included, so a fallback shows
    // up here too.
    if (const float* f = std::get_if<float>(&want))
        return std::bit_cast<uint32_t>(store.getFloat(key, std::nanf(""))) == std::bit_cast<uint32_t>(*f);
    return store.getString(key, "\x01 not this") == std::get<std::string>(want);
}

// The members outlive a test's local stores, so those stores are destroyed, and their files
// closed, before the folder object and the log capture go.
class SettingsStoreTest : public ::testing::Test {
protected:
    std::string file(const std::string& name = "prefs.sqlite3") const { return dir_.file(name); }

    zv::test::TempDir dir_;
    zv::test::LogCapture log_;
};

using zv::Log::Level;

TEST_F(SettingsStoreTest, EveryTypeSurvivesReopenStoredAsItsSqliteType) {
    // Values at the edges of their types: both ends of int32, a fraction with no exact binary
    // form, the sign of zero, the smallest subnormal and an infinity. The text with a NUL is built
    // with its length of 3, as a plain literal would end after the "a". The last key is the empty
    // string, which must work like any other.
    const std::vector<std::pair<std::string, SettingsStore::Value>> cases = {
        {"int.zero", int32_t{0}},
        {"int.min", std::numeric_limits<int32_t>::min()},
        {"int.max", std::numeric_limits<int32_t>::max()},
        {"float.tenth", 0.1f},
        {"float.negative-zero", -0.0f},
        {"float.max", FLT_MAX},
        {"float.smallest", FLT_TRUE_MIN},
        {"float.infinity", -std::numeric_limits<float>::infinity()},
        {"text.empty", std::string()},
        {"text.utf8", std::string("Zorvane \xe2\x98\x84")},
        {"text.nul", std::string("a\0b", 3)},
        {"text.sql", std::string("'); DROP TABLE prefs; --")},
        {"", int32_t{7}},
    };
    const std::string path = file();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(path));
        // Written first as text, so the second flush also replaces a value of another type.
        for (const auto& [key, value] : cases) store.setString(key, "old");
        ASSERT_TRUE(store.flush());
        for (const auto& [key, value] : cases) put(store, key, value);
        ASSERT_TRUE(store.flush());
    }

    // Opened after the scope above has destroyed the store, so what is read here is what a
    // finished session leaves behind.
    RawDb raw(path);
    EXPECT_EQ(raw.rows("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
              std::vector<std::string>{"CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)"});
    EXPECT_EQ(raw.rows("PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    // Indexed by the variant's index, so the order must stay that of Value's alternatives: int,
    // float, string. Each entry is the type column, then the storage class SQLite reports for the
    // value.
    const char* storedAs[] = {"int|integer", "float|real", "text|text"};
    for (const auto& [key, value] : cases) {
        // The key is pasted into the SQL between single quotes, so a key added to the cases must
        // not contain one.
        const std::string query = "SELECT type, typeof(value) FROM prefs WHERE key = '" + key + "'";
        EXPECT_EQ(raw.rows(query), std::vector<std::string>{storedAs[value.index()]}) << "key '" << key << "'";
    }

    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(path));
    // Loading rows must not count as changing them, or each start would write the whole store
    // again.
    EXPECT_FALSE(reopened.hasPendingChanges());
    for (const auto& [key, value] : cases) EXPECT_TRUE(holds(reopened, key, value)) << "key '" << key << "'";
    EXPECT_FALSE(log_.has(Level::Error, {""}));
    EXPECT_FALSE(log_.has(Level::Warn, {""}));
}

TEST_F(SettingsStoreTest, ChangesReachTheFileOnlyOnFlush) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("lives", 3);
    store.setString("name", "ada");
    ASSERT_TRUE(store.flush());

    // Leaves one change of each kind unflushed: an overwrite, a deletion and a new key. The
    // getters of this store must show them at once, while the file still holds the earlier state.
    store.setInt("lives", 5);
    store.deleteKey("name");
    store.setFloat("volume", 0.5f);
    EXPECT_TRUE(store.hasPendingChanges());
    EXPECT_EQ(store.getInt("lives"), 5);
    EXPECT_FALSE(store.hasKey("name"));

    {
        // A second store on the same file stands for another reader while the first is still open.
        // It must see the last flush, 3 and "ada", and nothing of the three pending changes.
        SettingsStore onDisk;
        ASSERT_TRUE(onDisk.open(file()));
        EXPECT_EQ(onDisk.getInt("lives"), 3);
        EXPECT_EQ(onDisk.getString("name"), "ada");
        EXPECT_FALSE(onDisk.hasKey("volume"));
    }

    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(store.hasPendingChanges());
    SettingsStore onDisk;
    ASSERT_TRUE(onDisk.open(file()));
    EXPECT_EQ(onDisk.getInt("lives"), 5);
    EXPECT_FALSE(onDisk.hasKey("name"));
    EXPECT_EQ(onDisk.getFloat("volume"), 0.5f);
}

TEST_F(SettingsStoreTest, DeleteAllRemovesWhatCameBeforeItButNotAfter) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("a", 1);
    store.setInt("b", 2);
    ASSERT_TRUE(store.flush());

    // "c" is set and wiped without ever reaching the file, "b" is on disk and has to be deleted
    // there, and "a" is written again after the wipe. Order decides the result: replaying
    // deleteAll last would lose a=10, and leaving it out would keep b=2.
    store.setInt("c", 3);
    store.deleteAll();
    store.setInt("a", 10);
    EXPECT_FALSE(store.hasKey("b"));
    EXPECT_FALSE(store.hasKey("c"));
    // Read before the flush, to show that deleteAll too is only a pending change and the file
    // still has both old rows.
    RawDb raw(file());
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), (std::vector<std::string>{"a|1", "b|2"}));

    ASSERT_TRUE(store.flush());
    EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), std::vector<std::string>{"a|10"});
}

TEST_F(SettingsStoreTest, FailedFlushKeepsItsChangesForTheNextOne) {
    struct Case {
        const char* name;
        bool lockedByAnotherConnection;  // a real SQLite error rather than the test hook
        const char* message;
    };
    const Case cases[] = {
        {"simulated.sqlite3", false, "simulated write failure"},
        {"locked.sqlite3", true, "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        SettingsStore store;
        ASSERT_TRUE(store.open(path));
        store.setInt("a", 1);
        store.setInt("b", 2);
        ASSERT_TRUE(store.flush());

        RawDb raw(path);
        // The pending work holds an overwrite, a deletion, a wipe and a new key, in that order. If
        // the failed flush forgot the wipe, the retry would leave "a" behind; if it forgot the
        // last write, "c" would be missing.
        store.setInt("a", 10);
        store.deleteKey("b");
        store.deleteAll();
        store.setString("c", "new");
        if (c.lockedByAnotherConnection) {
            // BEGIN IMMEDIATE takes SQLite's write lock straight away, so the store's own
            // transaction finds the database locked. In WAL mode this does not stop anyone from
            // reading.
            ASSERT_EQ(raw.exec("BEGIN IMMEDIATE"), SQLITE_OK);
        } else {
            store.simulateWriteFailure(true);
        }

        // The error count is compared with its value before the flush, since earlier errors count
        // too. One failed flush must give exactly one error line.
        const int errorsBefore = zv::Log::errorCount();
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(zv::Log::errorCount(), errorsBefore + 1);
        EXPECT_TRUE(log_.has(Level::Error, {path, c.message}));
        EXPECT_TRUE(store.hasPendingChanges());
        if (c.lockedByAnotherConnection) {
            // The lock has to go before the retry below, which would otherwise fail in the same
            // way.
            ASSERT_EQ(raw.exec("ROLLBACK"), SQLITE_OK);
        }
        // The file still has both old rows, so no part of the failed flush was left in it.
        EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), (std::vector<std::string>{"a|1", "b|2"}));

        store.simulateWriteFailure(false);
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.hasPendingChanges());
        EXPECT_EQ(raw.rows("SELECT key, value FROM prefs ORDER BY key"), std::vector<std::string>{"c|new"});
    }
}

TEST_F(SettingsStoreTest, UnreadableStoreIsMovedAsideAndReplacedByAnEmptyOne) {
    const std::string garbage(3000, '\x5a');
    struct Case {
        // The makers are plain function pointers, which only lambdas without captures convert to.
        // That is why the garbage bytes are passed in rather than captured.
        const char* name;
        void (*make)(const std::string& path, const std::string& garbage);
        const char* reason;
        bool corrupt1Taken;  // an older .corrupt-1 is kept and this one goes to .corrupt-2
    };
    const Case cases[] = {
        {"garbage.sqlite3",
         [](const std::string& p, const std::string& g) {
             writeBytes(p, g);
             // A log beside the damaged file has to move with it; left in place it would lie next
             // to the new, empty store.
             writeBytes(p + "-wal", g.substr(0, 100));
         },
         "file is not a database", false},
        {"taken.sqlite3", [](const std::string& p, const std::string& g) { writeBytes(p, g); }, "file is not a database",
         true},
        {"schema.sqlite3",
         [](const std::string& p, const std::string&) {
             RawDb(p).exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, value); INSERT INTO prefs VALUES(1, 2)");
         },
         "table prefs has columns (key INTEGER, value)", false},
        {"rowid.sqlite3",
         [](const std::string& p, const std::string&) {
             // This table has all three columns by name, but an INTEGER PRIMARY KEY is SQLite's
             // row id and cannot store text keys, so checking the names alone would not be enough.
             RawDb(p).exec("CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT, value); INSERT INTO prefs VALUES(1, 'int', 2)");
         },
         "a key that holds text", false},
        {"foreign.sqlite3", [](const std::string& p, const std::string&) { RawDb(p).exec("CREATE TABLE scores(x)"); },
         "without a prefs table", false},
        {"integrity.sqlite3",
         [](const std::string& p, const std::string&) {
             // Breaks only the index SQLite makes for the text primary key. Its page number and
             // the page size are asked from SQLite, and the inner scope closes the connection
             // before the file is edited behind its back.
             int page = 0;
             int pageSize = 0;
             {
                 RawDb raw(p);
                 raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                          "INSERT INTO prefs VALUES('a', 'int', 1), ('b', 'int', 2), ('c', 'int', 3)");
                 page = std::stoi(raw.rows("SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_prefs_1'")[0]);
                 pageSize = std::stoi(raw.rows("PRAGMA page_size")[0]);
             }
             // Zeroes the index page's cell pointers: the table still reads, the index is broken.
             std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
             // Pages count from 1, and on an index leaf the cell pointers follow an 8-byte header.
             // With 4096-byte pages, page 3 starts at 2 * 4096 = 8192 and its pointers at 8200.
             // Six bytes cover the 2-byte pointers of the three rows inserted above.
             f.seekp(static_cast<std::streamoff>(page - 1) * pageSize + 8);
             f.write("\0\0\0\0\0\0", 6);
         },
         "integrity check failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        c.make(path, garbage);
        if (c.corrupt1Taken) writeBytes(path + ".corrupt-1", "older");
        const std::string aside = path + (c.corrupt1Taken ? ".corrupt-2" : ".corrupt-1");
        // The file, and its log if there is one, are read before open, which moves them away and
        // puts a new store in their place.
        const std::string original = readBytes(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = readBytes(path + "-wal");

        SettingsStore store;
        EXPECT_TRUE(store.open(path));
        // The integrity case had a row "a", so its absence shows that the new store starts empty
        // instead of taking over rows that could still be read.
        EXPECT_FALSE(store.hasKey("a"));
        EXPECT_EQ(readBytes(aside), original);
        // A log must appear beside the moved file exactly when there was one before, under the
        // same number as the file it belongs to.
        EXPECT_EQ(fs::exists(aside + "-wal"), hadWal);
        if (hadWal) {
            EXPECT_EQ(readBytes(aside + "-wal"), originalWal);
        }
        if (c.corrupt1Taken) {
            EXPECT_EQ(readBytes(path + ".corrupt-1"), "older");
        }
        EXPECT_TRUE(log_.has(Level::Warn, {path, aside, c.reason}));

        // A write that survives close and open shows that the replacement is a working store on
        // disk and not just one in memory.
        store.setInt("a", 1);
        ASSERT_TRUE(store.flush());
        store.close();
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("a"), 1);
    }
}

TEST_F(SettingsStoreTest, APrefsTableWithColumnsOfItsOwnIsUsedAndItsOtherColumnsKept) {
    // The same three columns with a fourth, in varied forms: last, first, in a table without row
    // ids, and with other letter case and no primary key. Reading and writing therefore cannot
    // depend on column positions, on a row id or on a conflict with a unique key.
    const char* tables[] = {
        "prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, note TEXT DEFAULT 'new')",
        "prefs(note TEXT DEFAULT 'new', value, type TEXT, key TEXT PRIMARY KEY)",
        "prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value, note TEXT NOT NULL DEFAULT 'new') WITHOUT ROWID",
        "prefs(Key TEXT, Type TEXT, Value, note TEXT DEFAULT 'new')",
    };
    for (const char* table : tables) {
        SCOPED_TRACE(table);
        const std::string path = file("extra.sqlite3");
        // The cases share one file name, so the table of the previous round has to go before
        // CREATE TABLE can succeed.
        fs::remove(path);
        {
            RawDb raw(path);
            ASSERT_EQ(raw.exec(std::string("CREATE TABLE ") + table), SQLITE_OK);
            ASSERT_EQ(raw.exec("INSERT INTO prefs(key, type, value, note) VALUES('diamonds', 'int', 1077, 'kept'),"
                               "('name', 'text', 'ada', 'kept')"),
                      SQLITE_OK);
        }
        SettingsStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("diamonds"), 1077);
        EXPECT_EQ(store.getString("name"), "ada");
        store.setInt("diamonds", 1080);
        store.deleteKey("name");
        store.setFloat("volume", 0.5f);
        ASSERT_TRUE(store.flush());
        store.close();

        // An existing key must be updated in place: "diamonds" keeps its note 'kept', while
        // deleting and inserting the row would have reset it to 'new'. The new key "volume" names
        // no note and gets the column's default.
        EXPECT_EQ(RawDb(path).rows("SELECT key, type, value, note FROM prefs ORDER BY key"),
                  (std::vector<std::string>{"diamonds|int|1080|kept", "volume|float|0.5|new"}));
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("diamonds"), 1080);
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        EXPECT_FALSE(log_.has(Level::Warn, {""}));
    }
}

// A write-ahead log holds whole database pages, and SQLite reads it in place of the main file's
// pages without knowing which database it came from. With a stranger's log beside it, a good store
// looks like the stranger's database, and moving the main file aside would lose the player's data
// for nothing.
TEST_F(SettingsStoreTest, AWalThatShowsAnotherDatabaseIsMovedAsideAndTheMainFileUsed) {
    struct Case {
        const char* name;
        const char* stranger;  // the database whose WAL ends up beside our store
        const char* reason;
    };
    const Case cases[] = {
        {"another program's", "CREATE TABLE scores(x); INSERT INTO scores VALUES(1)", "without a prefs table"},
        {"another shape of prefs", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, value); INSERT INTO prefs VALUES(1, 2)",
         "table prefs has columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder for each case, so that the first `.corrupt-1` name is free every time.
        const zv::test::TempDir dir;
        const std::string path = dir.file("prefs.sqlite3");
        {
            SettingsStore ours;
            ASSERT_TRUE(ours.open(path));
            ours.setInt("diamonds", 1077);
            ASSERT_TRUE(ours.flush());
        }
        // Closing the last connection folds the log into the main file and deletes it, so the
        // bytes taken next hold the complete store.
        ASSERT_FALSE(fs::exists(path + "-wal")) << "a clean close folds the log in";
        const std::string main = readBytes(path);
        std::string strangerWal;
        {
            // Copied while its connection is open, before a checkpoint can fold it in.
            RawDb stranger(dir.file("other.sqlite3"));
            ASSERT_EQ(stranger.exec("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0"), SQLITE_OK);
            ASSERT_EQ(stranger.exec(c.stranger), SQLITE_OK);
            strangerWal = readBytes(dir.file("other.sqlite3-wal"));
            ASSERT_FALSE(strangerWal.empty());
        }
        writeBytes(path + "-wal", strangerWal);
        // Drops the lines of the earlier case and of the setup, so the warning checked below can
        // only come from the open that follows.
        log_.clear();

        SettingsStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("diamonds"), 1077);
        EXPECT_EQ(readBytes(path), main) << "nothing of the stranger's log reached the main file";
        EXPECT_EQ(readBytes(path + ".corrupt-1-wal"), strangerWal);
        // Only the log is moved aside; the main file was good and stays where it is.
        EXPECT_FALSE(fs::exists(path + ".corrupt-1"));
        EXPECT_TRUE(log_.has(Level::Warn, {path + "-wal", c.reason, path + ".corrupt-1-wal", "without it"}));

        // The store opened without the foreign log must also be able to write, with a log of its
        // own, and keep the change over a close.
        store.setInt("diamonds", 1080);
        ASSERT_TRUE(store.flush());
        store.close();
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(store.getInt("diamonds"), 1080);
    }
}

TEST_F(SettingsStoreTest, RowsWrittenOtherwiseAreReadWhenTheyCanMeanOneThing) {
    struct Row {
        const char* key;
        const char* type;
        const char* value;  // an SQL literal
        SettingsStore::Value expected;
    };
    // Each stored form has one possible meaning: the type's name in any letter case, digits held
    // as text, a real without a fraction read as an int, an int read as a float, and a number
    // under the text type read as its digits.
    const Row rows[] = {
        {"caps", "INT", "1077", int32_t{1077}},
        {"inttext", "int", "'1077'", int32_t{1077}},
        {"signedtext", "Int", "'-12'", int32_t{-12}},
        {"intreal", "int", "3.0", int32_t{3}},
        {"floatint", "float", "2", 2.0f},
        {"floatcaps", "FLOAT", "0.5", 0.5f},
        {"textint", "TEXT", "12", std::string("12")},
    };
    const std::string path = file();
    {
        RawDb raw(path);
        // The value column has no declared type, so SQLite keeps each literal as it was written.
        // With an INTEGER column, '1077' would turn into a number on insert and the text cases
        // would test nothing.
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
        for (const Row& r : rows)
            raw.exec(std::string("INSERT INTO prefs VALUES('") + r.key + "', '" + r.type + "', " + r.value + ")");
    }
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    for (const Row& r : rows) {
        EXPECT_TRUE(holds(store, r.key, r.expected)) << r.key;
        EXPECT_FALSE(store.isUnreadable(r.key)) << r.key;
    }
    EXPECT_FALSE(log_.has(Level::Warn, {""}));

    // The next write of a key stores it as this store writes it.
    store.setInt("inttext", 1078);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(RawDb(path).rows("SELECT type, typeof(value), value FROM prefs WHERE key = 'inttext'"),
              std::vector<std::string>{"int|integer|1078"});
}

TEST_F(SettingsStoreTest, ARowThatCannotBeReadIsNeverWrittenOverThisSession) {
    struct Row {
        const char* key;
        const char* type;
        const char* value;  // an SQL literal
        const char* reason;
    };
    // Near misses as well as plain nonsense. 1099511627776 is 2^40, far beyond an int32; 16777217
    // is 2^24 + 1, the first whole number a float cannot hold; and ' 12' is refused for its
    // leading space, though a lenient parser would take it.
    const Row rows[] = {
        {"mystery", "blob", "x'00'", "unknown type 'blob'"},
        {"bogus", "bogus", "153", "unknown type 'bogus'"},
        {"notint", "int", "'abc'", "the text 'abc'"},
        {"spaced", "int", "' 12'", "the text ' 12'"},
        {"huge", "int", "1099511627776", "out of the 32-bit range"},
        {"halfint", "int", "2.5", "the real number 2.5"},
        {"bigfloat", "float", "1e300", "out of the 32-bit range"},
        {"oddfloat", "float", "16777217", "no float holds exactly"},
        {"nulltext", "text", "NULL", "not text"},
        {"realtext", "text", "1.5", "not text"},
    };
    const std::string path = file();
    // quote() turns a value into its SQL literal, so a blob or a NULL can be compared as text, and
    // typeof catches a value that looks the same but changed its storage class.
    const std::string everyRow = "SELECT key, type, typeof(value), quote(value) FROM prefs ORDER BY key";
    std::vector<std::string> original;
    {
        RawDb raw(path);
        raw.exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                 "INSERT INTO prefs VALUES('good', 'int', 5)");
        for (const Row& r : rows)
            raw.exec(std::string("INSERT INTO prefs VALUES('") + r.key + "', '" + r.type + "', " + r.value + ")");
        original = raw.rows(everyRow);
        // "good" is the one readable row and is changed and wiped below. What remains in the list
        // must come out of the whole test unaltered.
        std::erase(original, "good|int|integer|5");
    }

    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(store.getInt("good"), 5);
    for (const Row& r : rows) {
        EXPECT_FALSE(store.hasKey(r.key)) << r.key;
        EXPECT_TRUE(store.isUnreadable(r.key)) << r.key;
        EXPECT_EQ(log_.count(std::string("key '") + r.key + "' cannot be read"), 1) << r.key;
        EXPECT_TRUE(log_.has(Level::Warn, {path, r.key, r.reason, "not saved until the game restarts"})) << r.key;
    }
    EXPECT_FALSE(fs::exists(path + ".corrupt-1"));

    // Whatever the game does with those keys, the session sees it and the file keeps the rows.
    for (const Row& r : rows) store.setInt(r.key, 38);
    EXPECT_EQ(store.getInt("huge"), 38);
    // Setting, deleting and wiping are all tried on unreadable keys, over two flushes. deleteAll
    // does remove "good", so the file ends with the unreadable rows and "fresh" alone.
    store.deleteKey("mystery");
    store.setInt("good", 6);
    ASSERT_TRUE(store.flush());
    store.deleteAll();
    store.setInt("bogus", 97);
    store.setInt("fresh", 1);
    ASSERT_TRUE(store.flush());
    std::vector<std::string> expected = original;
    expected.push_back("fresh|int|integer|1");
    // Puts "fresh" where ORDER BY key returns it. Sorting whole lines gives the same order as
    // sorting by key because no key here is the beginning of another.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(RawDb(path).rows(everyRow), expected);

    store.close();
    ASSERT_TRUE(store.open(path));
    // The 38 set for "huge" lived only in the last session; a new open meets the old row again and
    // judges it afresh.
    EXPECT_TRUE(store.isUnreadable("huge"));
    EXPECT_EQ(store.getInt("fresh"), 1);
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeGivesTheDefault) {
    SettingsStore store;
    store.openInMemory();
    store.setInt("int", 7);
    store.setFloat("float", 1.5f);
    store.setString("text", "x");
    store.setFloat("float", std::nanf(""));  // ignored with a warning: SQLite could not store it

    // Every default differs from the stored values, so a table entry equal to the default means
    // the getter refused the type. There is no conversion between types: the int 7 read as a float
    // gives -2, not 7.
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asText;
    };
    const Case cases[] = {
        {"int", 7, -2.0f, "default"},
        {"float", -1, 1.5f, "default"},
        {"text", -1, -2.0f, "x"},
        {"missing", -1, -2.0f, "default"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.getInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.getFloat(c.key, -2.0f), c.asFloat) << c.key;
        EXPECT_EQ(store.getString(c.key, "default"), c.asText) << c.key;
    }
    EXPECT_TRUE(log_.has(Level::Warn, {"NaN", "float"}));
    // A store in memory has no file, yet flush reports success, so callers need no special case
    // for it.
    EXPECT_TRUE(store.flush());
}

// A small filesystem of its own, so that a test can make it read-only or fill it.
class SmallFilesystem {
public:
    // dir_ has to be declared before at_, whose path is made from it. Mounting needs privileges
    // that many machines do not give a test, so a failure is only recorded, and the tests skip
    // themselves with the reason.
    SmallFilesystem() : at_(dir_.file("fs")) {
        fs::create_directories(at_);
        mounted_ = ::mount("tmpfs", at_.c_str(), "tmpfs", 0, "size=1m") == 0;
        if (!mounted_) why_ = std::strerror(errno);
    }
    // MNT_DETACH takes the mount out of the tree even while a file on it is open, for instance
    // after a failed assertion. It runs before dir_ is destroyed, so by then the folder is an
    // ordinary one again.
    ~SmallFilesystem() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same folder a second time when destroyed.
    SmallFilesystem(const SmallFilesystem&) = delete;
    SmallFilesystem& operator=(const SmallFilesystem&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    std::string file(const std::string& name) const { return at_ + "/" + name; }
    // Remounting as read-only is refused while a file there is open for writing, so stores and raw
    // connections have to be closed first. Callers assert on the result.
    bool setReadOnly(bool readOnly) {
        return ::mount(nullptr, at_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0), "size=1m") == 0;
    }
    // Writes a filler file until the filesystem has no byte left.
    void fill() {
        // Whole blocks fill the space quickly until one no longer fits, then single bytes use up
        // any rest.
        const int fd = ::open(file("filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::vector<char> block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    void empty() { fs::remove(file("filler")); }

private:
    zv::test::TempDir dir_;
    std::string at_;
    bool mounted_ = false;
    std::string why_;
};

TEST_F(SettingsStoreTest, AStoreThatCannotBeWrittenFromTheStartIsLoadedReadOnlyAndSaysSoOnce) {
    enum class Make { ReadOnlyFolder, ReadOnlyFolderAfterACrash, FullDisk };
    const std::pair<const char*, Make> cases[] = {
        {"read-only folder", Make::ReadOnlyFolder},
        {"read-only folder, log left by a crash", Make::ReadOnlyFolderAfterACrash},
        {"disk full at start", Make::FullDisk},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        SmallFilesystem small;
        // The skip returns from the whole test, not just from this case.
        if (!small.mounted()) GTEST_SKIP() << "no small filesystem here (mount: " << small.why() << ")";
        const std::string path = small.file("prefs.sqlite3");
        {
            SettingsStore store;
            ASSERT_TRUE(store.open(path));
            store.setInt("diamonds", 1000);
            ASSERT_TRUE(store.flush());
        }
        if (make == Make::ReadOnlyFolderAfterACrash) {
            {
                // A writer whose last change is still in the log when the files are taken, as a kill leaves them.
                RawDb writer(path);
                // With automatic checkpoints off, 1077 is only in the log and the main file still
                // says 1000. The files are copied out while the writer is open, since its close
                // would fold the log in and delete it, and they are written back once it has
                // closed.
                ASSERT_EQ(writer.exec("PRAGMA wal_autocheckpoint=0; UPDATE prefs SET value = 1077 WHERE key = 'diamonds'"),
                          SQLITE_OK);
                for (const char* suffix : {"", "-wal", "-shm"})
                    writeBytes(dir_.file(std::string("crash") + suffix), readBytes(path + suffix));
            }
            for (const char* suffix : {"", "-wal", "-shm"})
                writeBytes(path + suffix, readBytes(dir_.file(std::string("crash") + suffix)));
            ASSERT_GT(fs::file_size(path + "-wal"), 0u);
        } else {
            // The temporary connection closes at the end of the statement, so in these cases 1077
            // is in the main file and no log is needed to read it.
            RawDb(path).exec("UPDATE prefs SET value = 1077 WHERE key = 'diamonds'");
        }
        if (make == Make::FullDisk) {
            small.fill();
        } else {
            ASSERT_TRUE(small.setReadOnly(true));
        }
        const std::string original = readBytes(path);
        log_.clear();

        SettingsStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_TRUE(store.isReadOnly());
        // In the crash case this shows that the log was read although the folder allows no
        // writing; the main file alone would give 1000.
        EXPECT_EQ(store.getInt("diamonds"), 1077);
        store.setInt("diamonds", 1080);
        // Two failed flushes, a checkpoint and a close all run into the same obstacle, and
        // together they must give one line about unsaved changes, no error, and a main file with
        // the same bytes as before.
        EXPECT_FALSE(store.flush());
        store.setInt("diamonds", 1081);
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(store.getInt("diamonds"), 1081) << "the session goes on with its changes";
        store.checkpoint();
        store.close();
        EXPECT_EQ(log_.count("changes made this session will not be saved"), 1);
        EXPECT_TRUE(log_.has(Level::Warn, {path, "loaded it read-only"}));
        EXPECT_FALSE(log_.has(Level::Error, {""}));
        EXPECT_EQ(readBytes(path), original);

        if (make == Make::FullDisk) {
            small.empty();
        } else {
            ASSERT_TRUE(small.setReadOnly(false));
        }
        // With the obstacle gone, the same object opens normally. It reads 1077 and not 1081,
        // because the changes of the read-only session were dropped at close and not kept for
        // later.
        ASSERT_TRUE(store.open(path));
        EXPECT_FALSE(store.isReadOnly());
        EXPECT_EQ(store.getInt("diamonds"), 1077);
    }
}

TEST_F(SettingsStoreTest, TheGamePlaysOnFromAReadOnlyFolderAndSaysOnceThatNothingIsSaved) {
    SmallFilesystem small;
    if (!small.mounted()) GTEST_SKIP() << "no small filesystem here (mount: " << small.why() << ")";
    const std::string data = small.file("data");
    const std::string game = std::string(ZORVANE_BINARY) + " --headless --autoplay --frames 3000 --data-dir " + data;
    // The first run can write and creates the store; the second finds the same folder read-only.
    // Both must exit with status 0.
    ASSERT_EQ(std::system((game + " >/dev/null 2>&1").c_str()), 0);
    const std::string path = data + "/prefs.sqlite3";
    const std::string original = readBytes(path);
    ASSERT_TRUE(small.setReadOnly(true));

    // The error output goes to the fixture's own folder, as the small filesystem takes no files
    // any more.
    const std::string err = dir_.file("stderr.txt");
    ASSERT_EQ(std::system((game + " >/dev/null 2>" + err).c_str()), 0);
    const std::string said = readBytes(err);
    int times = 0;
    // Counts the occurrences by starting each search one character after the last hit.
    for (size_t at = 0; (at = said.find("changes made this session will not be saved", at)) != std::string::npos; ++at) ++times;
    EXPECT_EQ(times, 1) << said;
    EXPECT_EQ(said.find("error: settings"), std::string::npos) << said;
    EXPECT_EQ(readBytes(path), original);
}

TEST_F(SettingsStoreTest, MissingFolderIsCreatedOrTheStoreFallsBackToMemory) {
    const std::string nested = (fs::path(dir_.path()) / "a" / "b" / "prefs.sqlite3").string();
    {
        SettingsStore store;
        EXPECT_TRUE(store.open(nested));
        store.setInt("a", 1);
        EXPECT_TRUE(store.flush());
    }
    EXPECT_EQ(RawDb(nested).rows("SELECT value FROM prefs WHERE key = 'a'"), std::vector<std::string>{"1"});

    // A plain file in the middle of the path stops the folder from being created even for root,
    // which permission bits would not.
    writeBytes(file("blocker"), "a file where a folder should be");
    const std::string blocked = (fs::path(dir_.path()) / "blocker" / "prefs.sqlite3").string();
    SettingsStore store;
    EXPECT_FALSE(store.open(blocked));
    EXPECT_TRUE(log_.has(Level::Error, {blocked}));
    // open has returned false, yet the store must keep working from memory, and its flush succeeds
    // with nothing on disk to write to.
    store.setInt("a", 2);
    EXPECT_EQ(store.getInt("a"), 2);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(readBytes(file("blocker")), "a file where a folder should be");
}

TEST_F(SettingsStoreTest, FlushLeavesTheWalToCheckpoint) {
    const std::string path = file();
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    // Well past the 1000 pages at which SQLite's automatic checkpoint would fold the WAL during a commit.
    const std::string big(4000, 'x');
    for (int i = 0; i < 1500; ++i) store.setString("k" + std::to_string(i), big);
    ASSERT_TRUE(store.flush());
    const auto before = fs::file_size(path);
    // 1500 values of 4000 bytes are about 6 MB, so a main file under 64 KB means that the commit
    // left practically all of them in the log.
    EXPECT_LT(before, 64 * 1024u);
    EXPECT_GT(fs::file_size(path + "-wal"), 1500 * 4000u);
    EXPECT_GT(store.logBytes(), 1500 * 4000);
    store.quietMoment();  // past CHECKPOINT_LOG_BYTES
    // The counter and the file size below are only meaningful once the checkpoint has finished, so
    // the test waits for it here.
    store.waitForCheckpoint();
    EXPECT_EQ(store.checkpointsStarted(), 1);
    EXPECT_GT(fs::file_size(path), 1500 * 4000u);
}

TEST_F(SettingsStoreTest, CheckpointsAtQuietMomentsKeepTheLogNearItsLimitAndLoseNothing) {
    const std::string path = file();
    constexpr int64_t LIMIT = 64 * 1024;
    constexpr int FLUSHES = 3000;
    SettingsStore store;
    ASSERT_TRUE(store.open(path));
    store.setCheckpointLogBytes(LIMIT);
    uintmax_t largestFile = 0;
    for (int i = 1; i <= FLUSHES; ++i) {
        // About 12 MB of log in all, were it never to start over.
        store.setInt("counter", i);
        // The length runs from 1001 to 3999 and falls back to 1000 at the last flush, and the
        // letter changes each time, so every flush really has a new value to write.
        store.setString("text", std::string(1000 + i % 3000, static_cast<char>('a' + i % 26)));
        ASSERT_TRUE(store.flush()) << "flush " << i;
        store.quietMoment();
        store.waitForCheckpoint();
        // A log that starts over is written from its beginning without being cut short, so its
        // file size tells how large it has ever been.
        largestFile = std::max(largestFile, fs::file_size(path + "-wal"));
    }
    // About 12 MB of log at 64 KB a checkpoint makes some 180 of them; the test asks for more than
    // 3000 / 20 = 150.
    EXPECT_GT(store.checkpointsStarted(), FLUSHES / 20);
    // The limit, and the one flush that crossed it.
    EXPECT_LT(store.logPeakBytes(), LIMIT + 32 * 1024);
    EXPECT_LT(largestFile, static_cast<uintmax_t>(LIMIT + 32 * 1024));
    EXPECT_FALSE(log_.has(Level::Warn, {""}));
    store.close();

    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(path));
    EXPECT_EQ(reopened.getInt("counter"), FLUSHES);
    // 3000 % 3000 is 0, so the last text has exactly 1000 characters.
    EXPECT_EQ(reopened.getString("text").size(), static_cast<size_t>(1000 + FLUSHES % 3000));
}

}  // namespace

namespace {

TEST_F(SettingsStoreTest, ASandboxWritesNothingAndItsEndBringsBackTheStoreWithItsPendingChanges) {
    SettingsStore store;
    ASSERT_TRUE(store.open(file()));
    store.setInt("lives", 3);
    store.setString("name", "ada");
    ASSERT_TRUE(store.flush());
    store.setInt("pending", 1);  // not flushed yet when the sandbox begins
    const std::string before = readBytes(file());

    store.beginSandbox();
    store.beginSandbox();  // a second begin keeps the first one's store
    ASSERT_TRUE(store.isSandboxed());
    store.setInt("lives", 9);
    store.deleteKey("name");
    store.setFloat("best", 12.5f);
    // The wipe inside the sandbox is the harshest change it can hold: if it leaked, "lives" and
    // "name" would be gone from the real store below.
    store.deleteAll();
    store.setInt("after_all", 4);
    EXPECT_EQ(store.getInt("after_all"), 4) << "reads see the sandbox";
    EXPECT_FALSE(store.hasKey("lives"));
    EXPECT_TRUE(store.flush()) << "nothing should have been written";
    store.checkpoint();
    store.waitForCheckpoint();
    // The first flush may still lie in the log, so even a checkpoint of the real store would
    // change these bytes. In a sandbox both flush and checkpoint have to leave the file alone.
    EXPECT_EQ(readBytes(file()), before);

    store.endSandbox();
    EXPECT_FALSE(store.isSandboxed());
    EXPECT_EQ(store.getInt("lives"), 3);
    EXPECT_EQ(store.getString("name"), "ada");
    EXPECT_FALSE(store.hasKey("best"));
    EXPECT_FALSE(store.hasKey("after_all"));
    EXPECT_TRUE(store.hasPendingChanges()) << "the change from before the sandbox is still owed";
    ASSERT_TRUE(store.flush());
    RawDb db(file());
    // The earlier rows and the one change owed from before the sandbox are there, and neither
    // "best" nor "after_all" is.
    EXPECT_EQ(db.rows("SELECT key, value FROM prefs ORDER BY key"),
              (std::vector<std::string>{"lives|3", "name|ada", "pending|1"}));

    // Closing inside a sandbox drops it the same way, and writes only what was owed before.
    store.beginSandbox();
    store.setInt("lives", 0);
    // Closed without endSandbox: the 0 set above must vanish with the sandbox, so the next store
    // still reads 3.
    store.close();
    SettingsStore again;
    ASSERT_TRUE(again.open(file()));
    EXPECT_EQ(again.getInt("lives"), 3);
}

}  // namespace
