#pragma once
// The embedded storage engine: one SQLite file in write-ahead mode (or ":memory:" for the fuzzer and
// quick tests), the schema brought up to date when it opens. One connection, taken by one request at a
// time: SQLite writes one transaction at a time anyway, and the statements are prepared once and kept.

#include "Storage.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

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

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    std::map<const char*, sqlite3_stmt*> statements_;
};

}  // namespace zv::server
