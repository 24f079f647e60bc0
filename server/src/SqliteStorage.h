#pragma once
// The embedded storage engine: one SQLite file in write-ahead mode (or ":memory:" for the fuzzer and
// quick tests), the schema brought up to date when it opens.
// A connection per worker thread at a time (each with its statements prepared once and kept): in WAL
// mode readers do not wait for each other nor for the writer, so board reads run in parallel. Writers
// take turns on a lock of this process rather than on SQLite's busy retries, whose sleeps would show in
// the latency. synchronous=NORMAL: a commit is safe from a crash of the server (the kill test shows it);
// only a power loss may take the last commits back, never the database's consistency. ":memory:" is
// one database per connection, so it keeps a single one.

#include "Storage.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv::server {

class SqliteStorage : public Storage {
public:
    // Opens (making it when missing) the database at path and applies the missing migrations; throws
    // StorageError when it cannot, or when the file holds a schema newer than this program's.
    explicit SqliteStorage(const std::string& path);
    ~SqliteStorage() override;
    SqliteStorage(const SqliteStorage&) = delete;
    SqliteStorage& operator=(const SqliteStorage&) = delete;

    std::string engine() const override { return "sqlite"; }
    bool ping() override;

    Result<Account> createAccount(const std::string& tokenHash, const std::string& friendCode, int64_t nowMs) override;
    Result<Account> account(const std::string& tokenHash) override;
    Outcome rotateToken(const std::string& tokenHash, const std::string& newTokenHash) override;
    Result<Account> updateProfile(const std::string& tokenHash, const ProfileChange& change) override;
    Outcome deleteAccount(const std::string& tokenHash) override;

    Result<ScoreSubmission> submitScore(const std::string& tokenHash, const BoardOrder& board, int64_t value,
                                        int64_t nowMs) override;
    Result<std::vector<ScoreEntry>> topScores(const std::string& tokenHash, const BoardOrder& board, int limit) override;
    Result<std::vector<ScoreEntry>> scoresAround(const std::string& tokenHash, const BoardOrder& board,
                                                 int count) override;
    Result<std::vector<ScoreEntry>> friendScores(const std::string& tokenHash, const BoardOrder& board) override;
    std::string topScoresPlan(const BoardOrder& board, int limit) override;

    Result<AchievementState> reportAchievement(const std::string& tokenHash, const AchievementReport& report,
                                               int64_t nowMs) override;
    Result<std::vector<AchievementState>> achievements(const std::string& tokenHash) override;

    Result<SavedGame> savedGame(const std::string& tokenHash, const std::string& name) override;
    Result<SavedGameMeta> writeSavedGame(const std::string& tokenHash, const SavedGameWrite& write,
                                         int64_t nowMs) override;

    Result<FriendRequestOutcome> requestFriend(const std::string& tokenHash, const std::string& friendCode,
                                               int64_t nowMs) override;
    Outcome acceptFriend(const std::string& tokenHash, PlayerId from, int64_t nowMs) override;
    Outcome removeFriend(const std::string& tokenHash, PlayerId other) override;
    Result<FriendList> friends(const std::string& tokenHash) override;
    Outcome setPicture(const std::string& tokenHash, const std::string& png) override;
    Result<std::string> picture(const std::string& tokenHash, PlayerId of) override;

    Result<int64_t> storeEvents(const std::string& tokenHash, const std::vector<AnalyticsEvent>& events,
                                int64_t receivedMs) override;

    class Statement;

private:
    // Runs body inside one transaction (BEGIN IMMEDIATE for a write), committing when it returns and
    // rolling back when it throws.
    template <typename F>
    auto transaction(bool write, F&& body);
    // A prepared statement for sql (a string literal of this file), made once and kept.
    Statement prepare(const char* sql);
    void exec(const std::string& sql);
    void migrate();
    [[noreturn]] void fail(const char* what);

    struct Connection {
        sqlite3* db = nullptr;
        std::map<const char*, sqlite3_stmt*> statements;
        ~Connection();
    };
    class Lease;
    class Using;
    // A connection of this storage for the calling thread's call, opened when none is idle.
    std::unique_ptr<Connection> acquire();
    void release(std::unique_ptr<Connection> c);
    std::unique_ptr<Connection> open();
    // The connection the calling thread's current call uses (inside transaction() or migrate()).
    Connection& conn();
    sqlite3* db() { return conn().db; }

    std::string path_;
    bool memory_ = false;
    std::mutex poolMutex_;
    std::condition_variable poolFreed_;
    std::vector<std::unique_ptr<Connection>> idle_;
    size_t opened_ = 0;
    std::mutex writeMutex_;
};

}  // namespace zv::server
