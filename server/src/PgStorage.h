#pragma once
// The PostgreSQL 15 storage engine, through libpqxx: a pool of connections (PgPool) shared by the
// worker threads, every statement prepared on each connection and executed with bound values, each
// call one transaction (read committed). The schema comes from Migrations, applied at start under an
// advisory lock so that two servers starting at once do not race.
//
// Where SQLite's one writer at a time made a read-then-write safe, this engine locks the caller's player
// row (FOR NO KEY UPDATE: foreign keys to it still go through) for the calls that read, decide and
// write, so that two requests of the same player run one after the other and other players' do not
// wait; a score post is one conditional upsert.
// A connection lost while idle (the database restarted) is made again and the call tried once more on
// it; one lost during a commit is not retried (its outcome is unknown) and answers StorageError.

#include "PgPool.h"
#include "Storage.h"

#include <memory>
#include <string>

namespace zv::server {

class PgStorage : public Storage {
public:
    // Connects, applies the missing migrations and keeps `poolSize` connections for the requests;
    // throws StorageError when the database cannot be reached or holds a newer schema than this program.
    PgStorage(const std::string& url, int poolSize);
    // The same with every setting of the pool (tests shorten its waits).
    PgStorage(const std::string& url, const PgPool::Options& options);
    ~PgStorage() override;
    PgStorage(const PgStorage&) = delete;
    PgStorage& operator=(const PgStorage&) = delete;

    std::string engine() const override { return "postgresql"; }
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

private:
    // Runs body(work) in one transaction on a leased connection, committing when it returns; every
    // database failure leaves as StorageError.
    template <typename F>
    auto transaction(F&& body);
    void migrate();

    std::unique_ptr<PgPool> pool_;
};

}  // namespace zv::server
