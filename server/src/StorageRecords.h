#pragma once
// The records the storage engines take and give back. Plain data: every check of a value's range or
// form is made before a record reaches a storage (RequestLimits, DisplayName, ScoreRules), so that the
// engines only store and rank.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::server {

using PlayerId = int64_t;

// How a storage call ended, besides a failure of the database itself (StorageError).
enum class Outcome {
    Ok,
    Unauthorized,  // no account holds the token
    NotFound,      // the thing named does not exist (or is not the caller's to see)
    Conflict,      // a saved game was written by another device first
    Taken,         // a display name someone else holds (case-insensitively)
    Refused,       // allowed for nobody in this state (a friend request to oneself, analytics not allowed)
};

template <typename T>
struct Result {
    Outcome outcome = Outcome::Ok;
    T value{};
    bool ok() const { return outcome == Outcome::Ok; }
};

// One board's ordering, as the storage needs it to rank.
struct BoardOrder {
    std::string name;         // "normal", "Race", ...
    bool lowerIsBetter = false;
    bool zeroMeansNone = false;  // 0 is no value: ranked after every other one
};

struct Account {
    PlayerId id = 0;
    std::string name;        // empty until the player picks one
    std::string friendCode;
    int32_t character = 0;   // the character the player wears: their picture unless they uploaded one
    bool hasPicture = false;
    bool analyticsAllowed = false;
    int64_t createdMs = 0;   // UTC milliseconds since 1970
};

// A change of the caller's own profile; members left empty stay as they are.
struct ProfileChange {
    std::optional<std::string> name;     // checked by DisplayName
    std::optional<std::string> nameKey;  // the name's case-folded form, unique among players
    std::optional<int32_t> character;
    std::optional<bool> analyticsAllowed;
};

struct ScoreEntry {
    int64_t rank = 0;  // 1 for the best
    PlayerId playerId = 0;
    std::string name;
    int64_t value = 0;
    int32_t character = 0;
    bool hasPicture = false;
};

struct ScoreSubmission {
    bool improved = false;  // the value became the player's best
    int64_t best = 0;       // the player's best after the post
    int64_t rank = 0;       // the player's rank after the post
};

// A report names the new total, never a difference, so that a report repeated by a retry counts once.
struct AchievementReport {
    // Achievements one player may hold: a new id past it is refused.
    static constexpr int MAX_PER_PLAYER = 200;
    std::string id;
    std::optional<double> percent;  // 0 to 100
    std::optional<int64_t> steps;   // the total of steps reached, with target
    int64_t target = 0;             // steps that complete it (incremental ones)
};

struct AchievementState {
    std::string id;
    double percent = 0;
    int64_t steps = 0;
    int64_t target = 0;
    bool done = false;
    bool newlyDone = false;  // this report completed it
};

struct SavedGameMeta {
    std::string name;
    std::string description;
    int64_t playedMs = 0;
    int64_t version = 0;  // 1 for the first write, one more for each later one
    int64_t updatedMs = 0;
};

struct SavedGame {
    SavedGameMeta meta;
    std::string data;  // bytes
};

struct SavedGameWrite {
    std::string name;
    std::string description;
    int64_t playedMs = 0;
    std::string data;
    int64_t replacesVersion = 0;  // the version the writer last read; 0 when it knows of none
    // On a conflict, the copy with the longer played time wins instead of the conflict answer.
    bool keepLongest = false;
};

enum class FriendState { Pending, Accepted };

struct FriendRequestOutcome {
    PlayerId playerId = 0;
    FriendState state = FriendState::Pending;  // Accepted when the other player had asked first
};

struct FriendEntry {
    PlayerId playerId = 0;
    std::string name;
    int32_t character = 0;
    bool hasPicture = false;
};

// Friends and open requests one player may have at once: a request past it is refused.
inline constexpr int MAX_FRIENDS = 200;

struct FriendList {
    std::vector<FriendEntry> friends;
    std::vector<FriendEntry> incoming;  // requests waiting for the caller's answer
    std::vector<FriendEntry> outgoing;  // the caller's requests not yet accepted
};

struct AnalyticsEvent {
    std::string name;
    std::string clientTime;  // as the game sent it (its own UTC time text), may be empty
    std::string params;      // a JSON object's text
};

}  // namespace zv::server
