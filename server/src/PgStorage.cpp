/*
 * Keeps accounts, scores, achievements, saved games, friendships, pictures and analytics events in
 * PostgreSQL. The calls hand a body to `transaction`, which leases a pooled connection, runs the
 * body, commits, and runs it again after some failures. Calls made for a player first turn the
 * token hash into a player id and answer Unauthorized when no row has it. Bodies run prepared
 * statements by name and read the columns by position, so a select list and its reader must change
 * together. Calls that compute a new state from a stored one, such as saved-game writes, lock the
 * player's row first. The constructor brings the schema up to date before any other call can run.
 */
#include "PgStorage.h"

#include "ScoreWindow.h"

#include "Migrations.h"

#include <pqxx/pqxx>

#include <algorithm>
#include <limits>
#include <optional>

namespace zv::server {
namespace {

// Every statement this engine runs, by name: each connection prepares them all when it is made. The
// SQL is this file's own text; a request's values only ever reach it as bound parameters.
struct Sql {
    // The key given to `exec_prepared`. A misspelt name still compiles and only fails when the
    // statement is run.
    const char* name;
    // The parameters $1, $2 and so on are filled in the order of the arguments after the name, so
    // renumbering them means changing the calls too.
    const char* text;
};

// Expects the players table under the alias p. `readFriend` reads these four columns from index 0.
// A player without a name has NULL there, which cannot be converted to a string, so COALESCE makes
// it an empty one.
#define ZV_PLAYER_COLUMNS "p.id, COALESCE(p.name, ''), p.character_id, EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id)"
// The value goes in front, which moves the player's columns to indexes 1 to 4, where `readScore`
// looks for them.
#define ZV_SCORE_COLUMNS "s.value, " ZV_PLAYER_COLUMNS
// Shared by the query and its EXPLAIN, so that the plan shown is the plan of the same text. Equal
// keys are ordered by the earlier time and then by the lower player id, so no two rows tie and the
// order is the same on each read.
#define ZV_TOP_SCORES                                                                             \
    "SELECT " ZV_SCORE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id WHERE s.board = $1 " \
    "ORDER BY s.sort_key, s.updated_ms, s.player_id LIMIT $2"

// The rank, the window around a player and the lists must all use the order (sort_key, updated_ms,
// player_id); changing it in one statement would make ranks disagree with the lists. FOR NO KEY
// UPDATE makes a second writer of the same player wait, yet lets other transactions insert rows
// that refer to that player through a foreign key.
constexpr Sql STATEMENTS[] = {
    {"caller", "SELECT id FROM players WHERE token_hash = $1"},
    // The caller's row, locked against the caller's other writes until the transaction ends.
    {"lock_caller", "SELECT id FROM players WHERE token_hash = $1 FOR NO KEY UPDATE"},
    {"lock_pair", "SELECT id FROM players WHERE id = $1 OR id = $2 ORDER BY id FOR NO KEY UPDATE"},
    {"account",
     "SELECT p.id, COALESCE(p.name, ''), p.friend_code, p.character_id, "
     "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id), p.analytics_allowed, p.created_ms "
     "FROM players p WHERE p.id = $1"},
    // No row back: the token hash or the friend code is someone's already.
    {"insert_player",
     "INSERT INTO players (token_hash, friend_code, created_ms) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING "
     "RETURNING id"},
    {"set_token", "UPDATE players SET token_hash = $1 WHERE id = $2"},
    {"set_name", "UPDATE players SET name = $1, name_key = $2 WHERE id = $3"},
    {"set_character", "UPDATE players SET character_id = $1 WHERE id = $2"},
    {"set_analytics", "UPDATE players SET analytics_allowed = $1 WHERE id = $2"},
    {"delete_player", "DELETE FROM players WHERE id = $1"},

    // A post keeps the better value: the upsert writes only a lower sort key, and returns no row when
    // the stored value stays.
    {"post_score",
     "INSERT INTO scores (board, player_id, value, sort_key, updated_ms) VALUES ($1, $2, $3, $4, $5) "
     "ON CONFLICT (board, player_id) DO UPDATE SET value = excluded.value, sort_key = excluded.sort_key, "
     "updated_ms = excluded.updated_ms WHERE excluded.sort_key < scores.sort_key RETURNING value"},
    {"own_score", "SELECT value, sort_key, updated_ms FROM scores WHERE board = $1 AND player_id = $2"},
    {"rank_of",
     "SELECT COUNT(*) FROM scores WHERE board = $1 AND (sort_key, updated_ms, player_id) < ($2, $3, $4)"},
    {"top_scores", ZV_TOP_SCORES},
    {"scores_before",
     "SELECT " ZV_SCORE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id "
     "WHERE s.board = $1 AND (s.sort_key, s.updated_ms, s.player_id) < ($2, $3, $4) "
     "ORDER BY s.sort_key DESC, s.updated_ms DESC, s.player_id DESC LIMIT $5"},
    {"scores_after",
     "SELECT " ZV_SCORE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id "
     "WHERE s.board = $1 AND (s.sort_key, s.updated_ms, s.player_id) > ($2, $3, $4) "
     "ORDER BY s.sort_key, s.updated_ms, s.player_id LIMIT $5"},
    {"own_score_entry",
     "SELECT " ZV_SCORE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id "
     "WHERE s.board = $1 AND s.player_id = $2"},
    {"friend_scores",
     "SELECT " ZV_SCORE_COLUMNS " FROM scores s JOIN players p ON p.id = s.player_id "
     "WHERE s.board = $1 AND (s.player_id = $2 OR s.player_id IN "
     "(SELECT friend_id FROM friends WHERE player_id = $2 AND accepted = 1)) "
     "ORDER BY s.sort_key, s.updated_ms, s.player_id"},
    // The plan of top_scores, for the API document and the test that the top is read from the index.
    {"explain_top_scores", "EXPLAIN " ZV_TOP_SCORES},

    {"achievement",
     "SELECT percent, steps, target, done FROM achievements WHERE player_id = $1 AND achievement = $2"},
    {"achievement_count", "SELECT COUNT(*) FROM achievements WHERE player_id = $1"},
    {"put_achievement",
     "INSERT INTO achievements (player_id, achievement, percent, steps, target, done, updated_ms) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player_id, achievement) DO UPDATE SET "
     "percent = excluded.percent, steps = excluded.steps, target = excluded.target, done = excluded.done, "
     "updated_ms = excluded.updated_ms"},
    {"achievements",
     "SELECT achievement, percent, steps, target, done FROM achievements WHERE player_id = $1 ORDER BY achievement"},

    {"saved_meta",
     "SELECT name, description, played_ms, version, updated_ms FROM saved_games WHERE player_id = $1 AND name = $2"},
    {"saved_game",
     "SELECT name, description, played_ms, version, updated_ms, data FROM saved_games "
     "WHERE player_id = $1 AND name = $2"},
    {"put_saved_game",
     "INSERT INTO saved_games (player_id, name, description, played_ms, data, version, updated_ms) "
     "VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (player_id, name) DO UPDATE SET "
     "description = excluded.description, played_ms = excluded.played_ms, data = excluded.data, "
     "version = excluded.version, updated_ms = excluded.updated_ms"},

    {"player_by_code", "SELECT id FROM players WHERE friend_code = $1"},
    {"friend_link", "SELECT accepted FROM friends WHERE player_id = $1 AND friend_id = $2"},
    {"friend_count", "SELECT COUNT(*) FROM friends WHERE player_id = $1"},
    {"insert_friend", "INSERT INTO friends (player_id, friend_id, accepted, created_ms) VALUES ($1, $2, $3, $4)"},
    {"accept_link", "UPDATE friends SET accepted = 1 WHERE player_id = $1 AND friend_id = $2"},
    {"accept_request", "UPDATE friends SET accepted = 1 WHERE player_id = $1 AND friend_id = $2 AND accepted = 0"},
    {"accept_back",
     "INSERT INTO friends (player_id, friend_id, accepted, created_ms) VALUES ($1, $2, 1, $3) "
     "ON CONFLICT (player_id, friend_id) DO UPDATE SET accepted = 1"},
    {"remove_friend",
     "DELETE FROM friends WHERE (player_id = $1 AND friend_id = $2) OR (player_id = $2 AND friend_id = $1)"},
    {"friend_rows_out",
     "SELECT " ZV_PLAYER_COLUMNS " FROM friends f JOIN players p ON p.id = f.friend_id "
     "WHERE f.player_id = $1 AND f.accepted = $2 ORDER BY f.created_ms, p.id"},
    {"friend_rows_in",
     "SELECT " ZV_PLAYER_COLUMNS " FROM friends f JOIN players p ON p.id = f.player_id "
     "WHERE f.friend_id = $1 AND f.accepted = 0 ORDER BY f.created_ms, p.id"},
    {"delete_picture", "DELETE FROM pictures WHERE player_id = $1"},
    {"put_picture",
     "INSERT INTO pictures (player_id, png) VALUES ($1, $2) ON CONFLICT (player_id) DO UPDATE SET png = excluded.png"},
    {"picture", "SELECT png FROM pictures WHERE player_id = $1"},

    {"analytics_allowed", "SELECT analytics_allowed FROM players WHERE id = $1"},
    {"insert_event",
     "INSERT INTO analytics_events (player_id, name, client_time, params, received_ms) VALUES ($1, $2, $3, $4, $5)"},
    {"ping", "SELECT 1"},
};

#undef ZV_TOP_SCORES
#undef ZV_SCORE_COLUMNS
#undef ZV_PLAYER_COLUMNS

// Where a Race-like board puts "no value": after every real one (the same key as the SQLite engine's).
constexpr int64_t NO_VALUE_KEY = std::numeric_limits<int64_t>::max() / 2;

// One key for the migrations' advisory lock, the same for every server on the database.
constexpr int64_t MIGRATION_LOCK = 0x7a76'7365'7276;  // "zvserv"

// Turns a value into a key where the smaller one is better, so a single ascending order serves
// both kinds of board. Where higher is better, 300 becomes -300 and sorts ahead of 200, which
// becomes -200. Where lower is better, a value of 5000 is its own key.
int64_t sortKey(const BoardOrder& board, int64_t value) {
    // Tested before the direction: on a board where lower is better, a zero would otherwise get
    // key 0 and beat each positive value.
    if (board.zeroMeansNone && value == 0) return NO_VALUE_KEY;
    return board.lowerIsBetter ? value : -value;
}

// Given to the pool as its `Prepare` function, because prepared statements belong to one database
// session and a new connection starts with none.
void prepareAll(pqxx::connection& c) {
    for (const Sql& s : STATEMENTS) c.prepare(s.name, s.text);
}

// The id in the first column of the first row, or nothing when the statement gave no row. It
// serves lookups and the RETURNING of an insert alike, so "no row" means an unknown token in one
// place and a clash in another.
std::optional<PlayerId> firstId(const pqxx::result& r) {
    if (r.empty()) return std::nullopt;
    return r[0][0].as<int64_t>();
}

// The indexes follow the select list of the "account" statement. The picture flag comes from
// EXISTS and is a real boolean, while the analytics flag is stored as a number and is compared
// with 0.
Account readAccount(const pqxx::row& r) {
    Account a;
    a.id = r[0].as<int64_t>();
    a.name = r[1].as<std::string>();
    a.friendCode = r[2].as<std::string>();
    a.character = r[3].as<int32_t>();
    a.hasPicture = r[4].as<bool>();
    a.analyticsAllowed = r[5].as<int64_t>() != 0;
    a.createdMs = r[6].as<int64_t>();
    return a;
}

// Reads a row that begins with the score columns. The rank is not among them: the caller has to
// work it out from the row's place.
ScoreEntry readScore(const pqxx::row& r) {
    ScoreEntry e;
    e.value = r[0].as<int64_t>();
    e.playerId = r[1].as<int64_t>();
    e.name = r[2].as<std::string>();
    e.character = r[3].as<int32_t>();
    e.hasPicture = r[4].as<bool>();
    return e;
}

// Fits both friend statements, since each selects the player on the other side of the link,
// whichever column holds the caller.
FriendEntry readFriend(const pqxx::row& r) {
    FriendEntry f;
    f.playerId = r[0].as<int64_t>();
    f.name = r[1].as<std::string>();
    f.character = r[2].as<int32_t>();
    f.hasPicture = r[3].as<bool>();
    return f;
}

// "saved_meta" and "saved_game" begin with the same five columns, so one reader serves both. The
// data column comes after them, at index 5, and is left to the caller.
SavedGameMeta readMeta(const pqxx::row& r) {
    SavedGameMeta m;
    m.name = r[0].as<std::string>();
    m.description = r[1].as<std::string>();
    m.playedMs = r[2].as<int64_t>();
    m.version = r[3].as<int64_t>();
    m.updatedMs = r[4].as<int64_t>();
    return m;
}

// Numbers the rows by their place in this result, which must therefore begin at the best score.
// Players with equal values still get different ranks, as the statement's order has already
// separated them.
std::vector<ScoreEntry> rankedFromOne(const pqxx::result& r) {
    std::vector<ScoreEntry> out;
    out.reserve(r.size());
    for (const auto& row : r) {
        out.push_back(readScore(row));
        // The size is taken after the row was added, so the first row gets rank 1.
        out.back().rank = static_cast<int64_t>(out.size());
    }
    return out;
}

}  // namespace

namespace {
// Raises a size of zero or less to 1, the least the pool allows, and leaves the other options at
// their defaults.
PgPool::Options poolOfSize(int size) {
    PgPool::Options options;
    // The clamp comes before the cast: -3 cast to an unsigned type would be an enormous number of
    // connections, while here it becomes 1.
    options.size = static_cast<std::size_t>(std::max(1, size));
    return options;
}
}  // namespace

PgStorage::PgStorage(const std::string& url, int poolSize) : PgStorage(url, poolOfSize(poolSize)) {}

// The pool connects nothing by itself, so the first lease is the one `migrate` takes. Either step
// may throw, and then no storage object exists; once construction succeeds, the schema is current
// and the pool's connections have been opened.
PgStorage::PgStorage(const std::string& url, const PgPool::Options& options)
    : pool_(std::make_unique<PgPool>(url, options, prepareAll)) {
    migrate();
    pool_->openAll();
}

PgStorage::~PgStorage() = default;

// Runs `body` in a transaction and returns its result once the commit went through. The body may
// run up to three times, so it must build its result afresh on each run and change nothing outside
// the database. A body that returns an error outcome is committed as well, so it must not have
// written anything it wants undone. Leaving by an exception rolls back.
template <typename F>
auto PgStorage::transaction(F&& body) {
    // Both kinds of retry share this counter. Three deadlocks in a row use up all the runs, and a
    // connection lost on the second run is not tried again even if the first one ended in a
    // deadlock.
    for (int attempt = 0;; attempt++) {
        // Leased inside the loop, so that `continue` gives the old connection back before the next
        // one is taken; holding both could exhaust a pool of one. It stands outside the try, so
        // PgUnavailable goes straight to the caller and the handlers can still mark the lease
        // broken.
        PgPool::Lease lease = pool_->lease();
        try {
            // Declared inside the try, so an unfinished transaction is ended before a handler runs
            // and before the connection returns to the pool.
            pqxx::work work(lease.connection());
            auto result = body(work);
            work.commit();
            return result;
        } catch (const pqxx::in_doubt_error& e) {
            // Never run again: the server may have committed before the connection went, and a
            // second run could store the same analytics events twice. This handler must stay ahead
            // of the one for `pqxx::failure`, a base class that would catch it too.
            lease.broken();
            throw StorageError(std::string("postgresql: the commit's outcome is unknown: ") + e.what());
        } catch (const pqxx::broken_connection& e) {
            // Without this mark the dead connection would go back to the pool as usable, and the
            // retry could be handed the same one.
            lease.broken();
            // Nothing of this transaction was committed, so it may run again on a new connection: once,
            // since a second loss means the database itself is away.
            if (attempt == 0) continue;
            throw StorageError(std::string("postgresql: connection lost: ") + e.what());
        } catch (const pqxx::transaction_rollback& e) {
            // A deadlock or a serialisation failure rolled everything back: safe to run again.
            if (attempt < 2) continue;
            throw StorageError(std::string("postgresql: ") + e.what());
        } catch (const pqxx::failure& e) {
            // Errors a repeat would not cure, such as a violated constraint. As the base class of
            // the three above, it has to come after them.
            throw StorageError(std::string("postgresql: ") + e.what());
        } catch (const pqxx::usage_error& e) {
            // A usage error is a logic error in libpqxx and not a `pqxx::failure`, so it needs a
            // handler of its own to reach callers as a StorageError.
            throw StorageError(std::string("postgresql: ") + e.what());
        }
    }
}

// Applies the migrations in list order, each in its own transaction, so a failure keeps the
// earlier ones and the next start resumes at the one that failed.
void PgStorage::migrate() {
    const auto& all = migrations();
    for (const Migration& m : all) {
        // `transaction` stores the body's result in a variable, so the body must return something
        // even though the value is of no use here.
        bool done = transaction([&](pqxx::work& w) {
            // Servers starting together take turns; each looks again at what is applied once it holds the lock.
            w.exec_params("SELECT pg_advisory_xact_lock($1)", MIGRATION_LOCK);
            // Run again for each migration, before the version is read, so this statement must do
            // no harm when the table is already there.
            w.exec(MIGRATIONS_TABLE_SQL);
            // MAX over an empty table is NULL, which COALESCE turns into 0, so a new database
            // counts as having nothing applied.
            int applied = w.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations")[0][0].as<int>();
            // Compares the highest version with the number of migrations, which relies on versions
            // counting 1, 2, 3 without gaps. With five migrations known here and version 7 in the
            // table, the server refuses to start rather than work on a schema it does not know.
            if (applied > static_cast<int>(all.size()))
                throw StorageError("postgresql: the database's schema (version " + std::to_string(applied) +
                                   ") is newer than this server's (" + std::to_string(all.size()) + ")");
            if (m.version <= applied) return true;
            // PostgreSQL can roll back schema changes, so a statement that fails here takes back
            // the earlier ones of the same migration.
            for (const std::string& statement : m.statements(SqlDialect::Postgresql)) w.exec(statement);
            // Recorded in the same transaction as the changes, so a migration is never applied
            // without its row, nor listed without its changes.
            w.exec_params("INSERT INTO schema_migrations (version, name, applied_ms) "
                          "VALUES ($1, $2, (EXTRACT(EPOCH FROM clock_timestamp()) * 1000)::BIGINT)",
                          m.version, std::string(m.name));
            return true;
        });
        (void)done;
    }
}

// Goes through the pool like any other call, so it answers false also when no connection comes
// free in time. Errors become false and do not reach the caller.
bool PgStorage::ping() {
    try {
        return transaction([](pqxx::work& w) { return w.exec_prepared("ping")[0][0].as<int>() == 1; });
    } catch (const StorageError&) {
        return false;
    } catch (const std::exception&) {
        // Catches what `transaction` does not translate, such as a failed conversion of a column.
        return false;
    }
}

// --- accounts ---

Result<Account> PgStorage::createAccount(const std::string& tokenHash, const std::string& friendCode, int64_t nowMs) {
    return transaction([&](pqxx::work& w) -> Result<Account> {
        auto id = firstId(w.exec_prepared("insert_player", tokenHash, friendCode, nowMs));
        // The insert skipped the clash without an error, so the transaction is still usable and
        // nothing was written. The outcome does not tell whether the token hash or the friend code
        // was taken.
        if (!id) return {Outcome::Taken, {}};
        // The insert sets three columns only; reading the row back brings the id and the values
        // the table gave the others.
        pqxx::result r = w.exec_prepared("account", *id);
        if (r.empty()) throw StorageError("postgresql: the account just made is missing");
        return {Outcome::Ok, readAccount(r[0])};
    });
}

Result<Account> PgStorage::account(const std::string& tokenHash) {
    return transaction([&](pqxx::work& w) -> Result<Account> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        pqxx::result r = w.exec_prepared("account", *me);
        // The lookup takes no lock, and each statement sees what is committed when it starts, so
        // the account can be deleted between the two. That is answered like an unknown token.
        if (r.empty()) return {Outcome::Unauthorized, {}};
        return {Outcome::Ok, readAccount(r[0])};
    });
}

Outcome PgStorage::rotateToken(const std::string& tokenHash, const std::string& newTokenHash) {
    return transaction([&](pqxx::work& w) {
        // With two rotations of the same token at once, the second waits here, finds that the hash
        // no longer matches, and gets Unauthorized instead of replacing the first one's new token.
        auto me = firstId(w.exec_prepared("lock_caller", tokenHash));
        if (!me) return Outcome::Unauthorized;
        w.exec_prepared("set_token", newTokenHash, *me);
        return Outcome::Ok;
    });
}

// Changes only the fields that are present, under the caller's lock, and answers with the whole
// account as it then stands.
Result<Account> PgStorage::updateProfile(const std::string& tokenHash, const ProfileChange& change) {
    return transaction([&](pqxx::work& w) -> Result<Account> {
        auto me = firstId(w.exec_prepared("lock_caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        // The name and its key are written together or not at all; with only one of them present
        // the name is left alone. This comes first, so that a taken name returns before the
        // character or the analytics choice is changed.
        if (change.name && change.nameKey) {
            // A taken name fails the statement, which in PostgreSQL spoils the whole transaction: the
            // savepoint keeps the failure to the name alone.
            try {
                pqxx::subtransaction name(w, "name");
                name.exec_prepared("set_name", *change.name, *change.nameKey, *me);
                name.commit();
            } catch (const pqxx::unique_violation&) {
                return {Outcome::Taken, {}};
            }
        }
        if (change.character) w.exec_prepared("set_character", int64_t{*change.character}, *me);
        if (change.analyticsAllowed) w.exec_prepared("set_analytics", int64_t{*change.analyticsAllowed ? 1 : 0}, *me);
        pqxx::result r = w.exec_prepared("account", *me);
        if (r.empty()) throw StorageError("postgresql: the account just changed is missing");
        return {Outcome::Ok, readAccount(r[0])};
    });
}

// The token goes with the row, so a second call with it finds no player and answers Unauthorized.
Outcome PgStorage::deleteAccount(const std::string& tokenHash) {
    return transaction([&](pqxx::work& w) {
        auto me = firstId(w.exec_prepared("lock_caller", tokenHash));
        if (!me) return Outcome::Unauthorized;
        // The foreign keys cascade to every row that names the player, on either side of a friendship.
        w.exec_prepared("delete_player", *me);
        return Outcome::Ok;
    });
}

// --- leaderboards ---

Result<ScoreSubmission> PgStorage::submitScore(const std::string& tokenHash, const BoardOrder& board, int64_t value,
                                               int64_t nowMs) {
    // No lock on the caller is needed: the upsert is a single statement that compares and writes
    // the score row in one step, so a worse post arriving at the same time cannot overwrite a
    // better one.
    return transaction([&](pqxx::work& w) -> Result<ScoreSubmission> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        ScoreSubmission out;
        // True for a first score or a better one. With 300 stored where higher is better, a post
        // of 250 has key -250, which is not below -300, so no row comes back. An equal value does
        // not count either, and the player keeps the earlier time and the place it earned.
        out.improved = !w.exec_prepared("post_score", board.name, *me, value, sortKey(board, value), nowMs).empty();
        pqxx::result own = w.exec_prepared("own_score", board.name, *me);
        if (own.empty()) throw StorageError("postgresql: the score just posted is missing");
        out.best = own[0][0].as<int64_t>();
        int64_t storedKey = own[0][1].as<int64_t>(), storedMs = own[0][2].as<int64_t>();
        // Counts the rows strictly ahead of the stored one, so the best score has none ahead and
        // gets rank 1. The stored time is used, as `nowMs` would be wrong when the post was not an
        // improvement.
        out.rank = w.exec_prepared("rank_of", board.name, storedKey, storedMs, *me)[0][0].as<int64_t>() + 1;
        return {Outcome::Ok, out};
    });
}

Result<std::vector<ScoreEntry>> PgStorage::topScores(const std::string& tokenHash, const BoardOrder& board,
                                                     int limit) {
    return transaction([&](pqxx::work& w) -> Result<std::vector<ScoreEntry>> {
        // The id is not needed here; the lookup only checks that the token belongs to a player.
        if (!firstId(w.exec_prepared("caller", tokenHash))) return {Outcome::Unauthorized, {}};
        return {Outcome::Ok, rankedFromOne(w.exec_prepared("top_scores", board.name, int64_t{limit}))};
    });
}

Result<std::vector<ScoreEntry>> PgStorage::scoresAround(const std::string& tokenHash, const BoardOrder& board,
                                                        int count) {
    return transaction([&](pqxx::work& w) -> Result<std::vector<ScoreEntry>> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        pqxx::result own = w.exec_prepared("own_score", board.name, *me);
        // A player without a score on this board has no place to centre the window on, which is an
        // empty answer and not an error.
        if (own.empty()) return {Outcome::Ok, {}};
        int64_t key = own[0][1].as<int64_t>(), ms = own[0][2].as<int64_t>();
        int64_t rank = w.exec_prepared("rank_of", board.name, key, ms, *me)[0][0].as<int64_t>() + 1;
        // Fetches up to count - 1 neighbours on one side, as the player takes one place. For a
        // count of 5 that is four each way, enough to fill the window from one side when the
        // player is first or last. The count must be at least 1, since PostgreSQL refuses a
        // negative LIMIT.
        auto fetch = [&](const char* name) {
            std::vector<ScoreEntry> rows;
            for (const auto& row : w.exec_prepared(name, board.name, key, ms, *me, int64_t{count - 1}))
                rows.push_back(readScore(row));
            return rows;
        };
        // The rows before come nearest first, so from the player upwards to better scores, while
        // the rows after run down the board. `scoreWindow` receives them in these two directions.
        std::vector<ScoreEntry> before = fetch("scores_before"), after = fetch("scores_after");
        pqxx::result ownEntry = w.exec_prepared("own_score_entry", board.name, *me);
        std::optional<ScoreEntry> mine;
        if (!ownEntry.empty()) mine = readScore(ownEntry[0]);
        return {Outcome::Ok, scoreWindow(before, mine, after, rank, count)};
    });
}

Result<std::vector<ScoreEntry>> PgStorage::friendScores(const std::string& tokenHash, const BoardOrder& board) {
    return transaction([&](pqxx::work& w) -> Result<std::vector<ScoreEntry>> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        // The caller is in the list too, and the ranks count within this circle: a player far down
        // the whole board can be first here. Requests not yet accepted bring nobody in.
        return {Outcome::Ok, rankedFromOne(w.exec_prepared("friend_scores", board.name, *me))};
    });
}

std::string PgStorage::topScoresPlan(const BoardOrder& board, int limit) {
    // The planner's choice depends on the table's statistics: on a board of a few rows it rightly reads
    // the one page and sorts it; from a few hundred rows on it walks the ranking index and stops at the limit.
    return transaction([&](pqxx::work& w) {
        std::string out;
        // EXPLAIN gives one text row for each line of the plan and does not run the query itself.
        for (const auto& row : w.exec_prepared("explain_top_scores", board.name, int64_t{limit}))
            out += row[0].as<std::string>() + "\n";
        return out;
    });
}

// --- achievements ---

Result<AchievementState> PgStorage::reportAchievement(const std::string& tokenHash, const AchievementReport& report,
                                                      int64_t nowMs) {
    return transaction([&](pqxx::work& w) -> Result<AchievementState> {
        // The new state is computed from the stored one, so two reports at once must take turns;
        // otherwise the later write could put back the lower progress.
        auto me = firstId(w.exec_prepared("lock_caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        AchievementState st;
        st.id = report.id;
        pqxx::result stored = w.exec_prepared("achievement", *me, report.id);
        if (!stored.empty()) {
            st.percent = stored[0][0].as<double>();
            st.steps = stored[0][1].as<int64_t>();
            st.target = stored[0][2].as<int64_t>();
            st.done = stored[0][3].as<int64_t>() != 0;
        } else if (w.exec_prepared("achievement_count", *me)[0][0].as<int64_t>() >= AchievementReport::MAX_PER_PLAYER) {
            // Counted only when this achievement has no row yet, so a player at the limit can
            // still make progress on those already begun.
            return {Outcome::Refused, {}};
        }
        bool wasDone = st.done;
        if (report.steps) {
            st.target = report.target;
            // Steps are a running total, not an addition, and never go down. With 30 stored, a
            // report of 20 out of 100 leaves 30, and a report of 120 out of 100 gives 100.
            st.steps = std::max(st.steps, std::min(*report.steps, report.target));
            // Divided as doubles, so 1 step of 3 gives about 33.3 and not 0. The higher percentage
            // is kept, so a larger target in a later report does not lower the progress.
            st.percent = std::max(st.percent, 100.0 * static_cast<double>(st.steps) / static_cast<double>(st.target));
        }
        if (report.percent) st.percent = std::max(st.percent, *report.percent);
        // The target may shrink: 30 steps stored and a new target of 20 would give 150 percent.
        st.percent = std::min(st.percent, 100.0);
        // Once done, it stays done. The steps are compared only for a positive target, because an
        // achievement reported by percentage alone may have 0 steps of 0, which would pass as
        // complete.
        st.done = wasDone || st.percent >= 100.0 || (st.target > 0 && st.steps >= st.target);
        if (st.done) st.percent = 100.0;
        // True only for the report that completes it. The lock on the caller keeps two reports at
        // once from both claiming it.
        st.newlyDone = st.done && !wasDone;
        w.exec_prepared("put_achievement", *me, report.id, st.percent, st.steps, st.target, int64_t{st.done ? 1 : 0},
                        nowMs);
        return {Outcome::Ok, st};
    });
}

Result<std::vector<AchievementState>> PgStorage::achievements(const std::string& tokenHash) {
    return transaction([&](pqxx::work& w) -> Result<std::vector<AchievementState>> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        std::vector<AchievementState> out;
        // Rows come in the order of the achievement's id, and a player with none gets Ok with an
        // empty list.
        for (const auto& row : w.exec_prepared("achievements", *me)) {
            AchievementState st;
            st.id = row[0].as<std::string>();
            st.percent = row[1].as<double>();
            st.steps = row[2].as<int64_t>();
            st.target = row[3].as<int64_t>();
            st.done = row[4].as<int64_t>() != 0;
            out.push_back(st);
        }
        return {Outcome::Ok, out};
    });
}

// --- saved games ---

Result<SavedGame> PgStorage::savedGame(const std::string& tokenHash, const std::string& name) {
    return transaction([&](pqxx::work& w) -> Result<SavedGame> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        pqxx::result r = w.exec_prepared("saved_game", *me, name);
        if (r.empty()) return {Outcome::NotFound, {}};
        SavedGame g;
        g.meta = readMeta(r[0]);
        // Decodes the column into raw bytes, so zero bytes within the saved data survive.
        g.data = pqxx::binarystring(r[0][5]).str();
        return {Outcome::Ok, g};
    });
}

Result<SavedGameMeta> PgStorage::writeSavedGame(const std::string& tokenHash, const SavedGameWrite& write,
                                                int64_t nowMs) {
    return transaction([&](pqxx::work& w) -> Result<SavedGameMeta> {
        // Locked: two devices writing at once are answered one after the other, the second with the conflict.
        auto me = firstId(w.exec_prepared("lock_caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        std::optional<SavedGameMeta> stored;
        pqxx::result r = w.exec_prepared("saved_meta", *me, write.name);
        if (!r.empty()) stored = readMeta(r[0]);
        // Version 0 stands for "nothing stored", so a first write has to name 0 as the version it
        // replaces.
        int64_t version = stored ? stored->version : 0;
        if (write.replacesVersion != version) {
            // A write based on another version is let through only if it asks for this and was
            // played strictly longer. With version 4 stored at 1000 ms, a write replacing version
            // 3 at 1500 ms wins and becomes version 5; at 1000 ms it is a conflict.
            bool longerWins = write.keepLongest && stored && write.playedMs > stored->playedMs;
            // Hands back the stored description and version, or an empty one when the write named
            // a version but nothing is stored.
            if (!longerWins) return {Outcome::Conflict, stored.value_or(SavedGameMeta{})};
        }
        // Counts on from the stored version, not the one the write named, so the number grows even
        // when a longer game won over a newer version.
        w.exec_prepared("put_saved_game", *me, write.name, write.description, write.playedMs,
                        pqxx::binarystring(write.data), version + 1, nowMs);
        return {Outcome::Ok, SavedGameMeta{write.name, write.description, write.playedMs, version + 1, nowMs}};
    });
}

// --- friends ---

Result<FriendRequestOutcome> PgStorage::requestFriend(const std::string& tokenHash, const std::string& friendCode,
                                                      int64_t nowMs) {
    return transaction([&](pqxx::work& w) -> Result<FriendRequestOutcome> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        auto other = firstId(w.exec_prepared("player_by_code", friendCode));
        if (!other) return {Outcome::NotFound, {}};
        // Refused before the locks and the insert, so no player gets a link to themselves.
        if (*other == *me) return {Outcome::Refused, {}};
        // Both players locked, in the order of their ids: two players asking each other at once end as
        // friends, not as two open requests.
        w.exec_prepared("lock_pair", *me, *other);
        // Looks at one direction of the link: nothing for no row, false for an open request, true
        // for a friendship. A friendship is two accepted rows, one each way, while a request is a
        // single row from the one who asked.
        auto link = [&](PlayerId from, PlayerId to) -> std::optional<bool> {
            pqxx::result r = w.exec_prepared("friend_link", from, to);
            if (r.empty()) return std::nullopt;
            return r[0][0].as<int64_t>() != 0;
        };
        // Read after the lock, so that a request the other player has just committed is seen.
        std::optional<bool> mine = link(*me, *other), theirs = link(*other, *me);
        FriendRequestOutcome out{*other, FriendState::Pending};
        if (mine && *mine) {
            out.state = FriendState::Accepted;
            return {Outcome::Ok, out};
        }
        // Asking again leaves the open request as it is, with its first date, and still answers
        // Pending.
        if (mine) return {Outcome::Ok, out};
        // The count takes in the caller's friends and open outgoing requests together. It comes
        // after the two returns above, so repeating an old request is not refused at the limit.
        if (w.exec_prepared("friend_count", *me)[0][0].as<int64_t>() >= MAX_FRIENDS) return {Outcome::Refused, {}};
        // The other player asked first, so this request is an acceptance. If B's row to A is open
        // and A asks B, A's row is inserted as accepted and B's row is then set to accepted as
        // well.
        bool accept = theirs.has_value();
        w.exec_prepared("insert_friend", *me, *other, int64_t{accept ? 1 : 0}, nowMs);
        if (accept) {
            w.exec_prepared("accept_link", *other, *me);
            out.state = FriendState::Accepted;
        }
        return {Outcome::Ok, out};
    });
}

Outcome PgStorage::acceptFriend(const std::string& tokenHash, PlayerId from, int64_t nowMs) {
    return transaction([&](pqxx::work& w) {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return Outcome::Unauthorized;
        // The request is the row from the other player to the caller. It matches only while it is
        // open, so accepting twice, or accepting someone who never asked, gives NotFound.
        if (w.exec_prepared("accept_request", from, *me).affected_rows() == 0) return Outcome::NotFound;
        // Adds the caller's half of the friendship. It is an upsert because the caller may have a
        // row towards that player already, which then only turns accepted.
        w.exec_prepared("accept_back", *me, from, nowMs);
        return Outcome::Ok;
    });
}

// Deletes the rows of both directions in one statement, so the same call ends a friendship,
// withdraws a request or declines one. NotFound means there was no row either way.
Outcome PgStorage::removeFriend(const std::string& tokenHash, PlayerId other) {
    return transaction([&](pqxx::work& w) {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return Outcome::Unauthorized;
        return w.exec_prepared("remove_friend", *me, other).affected_rows() == 0 ? Outcome::NotFound : Outcome::Ok;
    });
}

Result<FriendList> PgStorage::friends(const std::string& tokenHash) {
    return transaction([&](pqxx::work& w) -> Result<FriendList> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        FriendList out;
        // The caller's own rows are enough for the friends, since a friendship has a row from each
        // side. Incoming requests have only the asker's row and need the statement that looks from
        // the other end. Each list runs from the oldest link to the newest.
        for (const auto& row : w.exec_prepared("friend_rows_out", *me, int64_t{1})) out.friends.push_back(readFriend(row));
        for (const auto& row : w.exec_prepared("friend_rows_out", *me, int64_t{0})) out.outgoing.push_back(readFriend(row));
        for (const auto& row : w.exec_prepared("friend_rows_in", *me)) out.incoming.push_back(readFriend(row));
        return {Outcome::Ok, out};
    });
}

Outcome PgStorage::setPicture(const std::string& tokenHash, const std::string& png) {
    return transaction([&](pqxx::work& w) {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return Outcome::Unauthorized;
        // An empty picture means removal, and removing one that does not exist is still Ok. Other
        // content is passed as binary, so its bytes are not taken for text.
        if (png.empty())
            w.exec_prepared("delete_picture", *me);
        else
            w.exec_prepared("put_picture", *me, pqxx::binarystring(png));
        return Outcome::Ok;
    });
}

Result<std::string> PgStorage::picture(const std::string& tokenHash, PlayerId of) {
    return transaction([&](pqxx::work& w) -> Result<std::string> {
        if (!firstId(w.exec_prepared("caller", tokenHash))) return {Outcome::Unauthorized, {}};
        pqxx::result r = w.exec_prepared("picture", of);
        // The same answer covers a player without a picture and an id that belongs to nobody.
        if (r.empty()) return {Outcome::NotFound, {}};
        return {Outcome::Ok, pqxx::binarystring(r[0][0]).str()};
    });
}

// --- analytics ---

Result<int64_t> PgStorage::storeEvents(const std::string& tokenHash, const std::vector<AnalyticsEvent>& events,
                                       int64_t receivedMs) {
    return transaction([&](pqxx::work& w) -> Result<int64_t> {
        auto me = firstId(w.exec_prepared("caller", tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        pqxx::result allowed = w.exec_prepared("analytics_allowed", *me);
        // The player's choice is read from the database on each call, so a batch sent after the
        // permission was withdrawn is refused whole.
        if (allowed.empty() || allowed[0][0].as<int64_t>() == 0) return {Outcome::Refused, {}};
        // All events go in under one transaction: if one insert fails, none is kept, and a run
        // repeated after a rollback leaves no duplicates.
        for (const AnalyticsEvent& e : events)
            w.exec_prepared("insert_event", *me, e.name, e.clientTime, e.params, receivedMs);
        // Reached only when every insert succeeded, so the count is the size of the batch; an
        // empty batch gives Ok with 0.
        return {Outcome::Ok, static_cast<int64_t>(events.size())};
    });
}

}  // namespace zv::server
