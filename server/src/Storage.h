#pragma once
// The server's storage: one method per operation of the API, each one transaction, so that a request
// is one transaction whatever engine holds the data. Two engines implement it: SQLite (SqliteStorage,
// the embedded default) and PostgreSQL; both take the schema from Migrations.
//
// Every operation on a player's own data takes the caller's token hash (never the token) and resolves
// it inside the same transaction: Outcome::Unauthorized when no account holds it. A storage never sees
// a player id from a request as the owner of what it writes: it writes only the caller's rows.
// Values reach a storage already checked (sizes, ranges, forms); the engines bind every value as a
// parameter of a prepared statement and never build SQL text from one.
// A failure of the database itself throws StorageError; the API answers it with 503. An engine whose
// database server does not answer (yet, or any more) may still be made: ping() is then false, and it
// answers again once the server is back.
// An engine may be called from several threads at once.

#include "StorageRecords.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace zv::server {

class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Storage {
public:
    virtual ~Storage() = default;

    // "sqlite" or "postgresql", as the health answer names it.
    virtual std::string engine() const = 0;
    // True when the database answers a trivial query now; never throws.
    virtual bool ping() = 0;

    // --- accounts ---
    // A new anonymous account; Outcome::Taken when the friend code is already someone's (the caller
    // draws another).
    virtual Result<Account> createAccount(const std::string& tokenHash, const std::string& friendCode,
                                          int64_t nowMs) = 0;
    virtual Result<Account> account(const std::string& tokenHash) = 0;
    // The account's token hash becomes newTokenHash: the old token stops working at once.
    virtual Outcome rotateToken(const std::string& tokenHash, const std::string& newTokenHash) = 0;
    // Outcome::Taken when another player holds the name key.
    virtual Result<Account> updateProfile(const std::string& tokenHash, const ProfileChange& change) = 0;
    // The account and everything that belongs to it: scores, achievements, saved games, friendships and
    // requests both ways, the picture, analytics events.
    virtual Outcome deleteAccount(const std::string& tokenHash) = 0;

    // --- leaderboards ---
    // Keeps the better of the stored and the posted value (an equal one keeps its earlier time).
    virtual Result<ScoreSubmission> submitScore(const std::string& tokenHash, const BoardOrder& board,
                                                int64_t value, int64_t nowMs) = 0;
    // The best `limit` entries, best first; read from the board's ranking index, never a scan.
    virtual Result<std::vector<ScoreEntry>> topScores(const std::string& tokenHash, const BoardOrder& board,
                                                      int limit) = 0;
    // Up to `count` entries around the caller's, the caller's among them, in rank order; empty when
    // the caller has no score on the board.
    virtual Result<std::vector<ScoreEntry>> scoresAround(const std::string& tokenHash,
                                                         const BoardOrder& board, int count) = 0;
    // The caller and their accepted friends who have a score, ranked among themselves (rank 1 the best).
    virtual Result<std::vector<ScoreEntry>> friendScores(const std::string& tokenHash,
                                                         const BoardOrder& board) = 0;
    // The engine's plan for topScores, as its EXPLAIN says it (for the API document and a test).
    virtual std::string topScoresPlan(const BoardOrder& board, int limit) = 0;

    // --- achievements ---
    // Progress never goes back: the stored percent and steps are the largest reported.
    virtual Result<AchievementState> reportAchievement(const std::string& tokenHash,
                                                       const AchievementReport& report, int64_t nowMs) = 0;
    virtual Result<std::vector<AchievementState>> achievements(const std::string& tokenHash) = 0;

    // --- saved games ---
    // Outcome::NotFound when the caller has none of that name.
    virtual Result<SavedGame> savedGame(const std::string& tokenHash, const std::string& name) = 0;
    // Writes when write.replacesVersion is the stored version (0: none stored); otherwise
    // Outcome::Conflict with the stored copy's metadata as the value (unless keepLongest lets a longer
    // played time win). The answer's value is the metadata now stored.
    virtual Result<SavedGameMeta> writeSavedGame(const std::string& tokenHash, const SavedGameWrite& write,
                                                 int64_t nowMs) = 0;

    // --- friends ---
    // Asks the owner of friendCode; Outcome::NotFound for no such code, Refused for the caller's own.
    // When that player had already asked the caller, both become friends at once.
    virtual Result<FriendRequestOutcome> requestFriend(const std::string& tokenHash,
                                                       const std::string& friendCode, int64_t nowMs) = 0;
    // Accepts `from`'s request to the caller; Outcome::NotFound when there is none.
    virtual Outcome acceptFriend(const std::string& tokenHash, PlayerId from, int64_t nowMs) = 0;
    // Ends a friendship, or declines or withdraws a request, either way; Outcome::NotFound when there
    // was nothing between the two.
    virtual Outcome removeFriend(const std::string& tokenHash, PlayerId other) = 0;
    virtual Result<FriendList> friends(const std::string& tokenHash) = 0;
    // The caller's picture (PNG bytes, already checked and re-encoded); empty removes it.
    virtual Outcome setPicture(const std::string& tokenHash, const std::string& png) = 0;
    // A player's uploaded picture; Outcome::NotFound when they have none (they wear their character).
    virtual Result<std::string> picture(const std::string& tokenHash, PlayerId of) = 0;

    // --- analytics ---
    // Stores the batch with the server's receive time; Outcome::Refused unless the caller allowed
    // uploading. The value is the number stored.
    virtual Result<int64_t> storeEvents(const std::string& tokenHash, const std::vector<AnalyticsEvent>& events,
                                        int64_t receivedMs) = 0;
};

}  // namespace zv::server
