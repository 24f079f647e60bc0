#pragma once
// The embedded storage engine: one SQLite file in write-ahead mode (or ":memory:" for the fuzzer and
// quick tests), the schema brought up to date when it opens.
// A connection per worker thread at a time (each with its statements prepared once and kept): in WAL
// mode readers do not wait for each other nor for the writer, so board reads run in parallel.
// SQLite has one writer at a time, so the writes go to one writer thread of this storage, which runs
// those that are waiting together (group commit): each in a savepoint of its own inside one
// BEGIN IMMEDIATE ... COMMIT, answered only once that COMMIT returned. A write that fails rolls back to
// its savepoint and answers its error; the others of its batch commit. Every write is still one
// transaction from its caller's point of view, and the batch costs one commit instead of one each,
// without the handing over of a lock from thread to thread that made the writers' tail.
// synchronous=NORMAL: a commit is safe from a crash of the server (the kill test shows it); only a
// power loss may take the last commits back, never the database's consistency. ":memory:" is one
// database per connection, so it keeps a single one, which the writer borrows for each batch.

#include "Storage.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace zv::server {

// How many waiting writes the writer puts in one commit: a bound on the batch, so that the first write
// of a long queue is not kept waiting for the last one's work.
struct WriteBatching {
    size_t maxWrites = 64;
    // Once a batch has run this long the writer commits it and leaves the rest for the next (0: no bound).
    int64_t maxMicros = 2000;
};

// What the writer has done so far: commits made and the writes they carried (answered success), and
// the writes that failed and answered their error.
struct WriteCounts {
    int64_t commits = 0;
    int64_t committed = 0;
    int64_t failed = 0;
};

class SqliteStorage : public Storage {
public:
    // Opens (making it when missing) the database at path and applies the missing migrations; throws
    // StorageError when it cannot, or when the file holds a schema newer than this program's.
    explicit SqliteStorage(const std::string& path, WriteBatching batching = {});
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

    WriteCounts writeCounts();

    // Keeps the writer from starting a batch while it lives: the writes asked meanwhile wait, and run
    // together once it goes (how the tests make a batch of known writes).
    class WriteHold {
    public:
        explicit WriteHold(SqliteStorage& s);
        ~WriteHold();
        WriteHold(const WriteHold&) = delete;
        WriteHold& operator=(const WriteHold&) = delete;
        // Waits until n writes wait for the writer.
        void awaitQueued(size_t n);

    private:
        SqliteStorage& storage_;
    };

    class Statement;

private:
    // Runs body inside one transaction, committing when it returns and rolling back when it throws. A
    // read runs on the calling thread; a write runs on the writer thread, in a savepoint of a batch, and
    // returns (or throws) once its batch committed.
    template <typename F>
    auto transaction(bool write, F&& body);
    struct WriteJob {
        const std::function<void()>* work = nullptr;  // the caller's, alive while it waits for the answer
        std::promise<void> answered;
    };
    // Queues work for the writer and waits for its answer; rethrows the work's error.
    void runWrite(const std::function<void()>& work);
    void writerLoop();
    // Runs jobs (taken from the front of the queue) as one transaction and answers each of them.
    void runBatch(std::vector<WriteJob*> jobs);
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

    // The writer's queue, its holds and its counts, under queueMutex_; the writer thread runs from the
    // end of the constructor to the start of the destructor.
    WriteBatching batching_;
    std::mutex queueMutex_;
    std::condition_variable writerWake_;
    std::condition_variable queuedChanged_;
    std::deque<WriteJob*> queue_;  // each a caller's, on its stack until it is answered
    int holds_ = 0;
    bool stopping_ = false;
    WriteCounts counts_;
    std::thread writer_;
};

}  // namespace zv::server
