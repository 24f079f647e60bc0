/*
 * Keeps the schema as one SQL text for both engines and turns it into statements for the engine
 * that asks. statements() fills in the placeholders first and cuts the result at semicolons
 * afterwards, so replacement text must not hold one either. Nothing here runs SQL: callers take
 * the list from migrations() and execute the pieces in order, since later tables and indexes refer
 * to earlier tables.
 */
#include "Migrations.h"

#include <string_view>

namespace zv::server {
namespace {

// Scores rank by sort_key alone, ascending, whatever the board's order (the engine derives it from the
// value), so that one index serves every board's top, its neighbours and ranks: sort_key, then the time
// the value was first reached (earlier wins a tie), then the player.
constexpr const char* SCHEMA_1 = R"sql(
CREATE TABLE players (
    id {id},
    token_hash TEXT NOT NULL UNIQUE,
    friend_code TEXT NOT NULL UNIQUE,
    name TEXT,
    name_key TEXT UNIQUE,
    character_id INTEGER NOT NULL DEFAULT 0,
    analytics_allowed INTEGER NOT NULL DEFAULT 0,
    created_ms BIGINT NOT NULL
);
CREATE TABLE pictures (
    player_id BIGINT PRIMARY KEY REFERENCES players (id) ON DELETE CASCADE,
    png {bytes} NOT NULL
);
CREATE TABLE scores (
    board TEXT NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    value BIGINT NOT NULL,
    sort_key BIGINT NOT NULL,
    updated_ms BIGINT NOT NULL,
    PRIMARY KEY (board, player_id)
);
CREATE INDEX scores_rank ON scores (board, sort_key, updated_ms, player_id);
CREATE INDEX scores_by_player ON scores (player_id);
CREATE TABLE achievements (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    achievement TEXT NOT NULL,
    percent DOUBLE PRECISION NOT NULL,
    steps BIGINT NOT NULL,
    target BIGINT NOT NULL,
    done INTEGER NOT NULL,
    updated_ms BIGINT NOT NULL,
    PRIMARY KEY (player_id, achievement)
);
CREATE TABLE saved_games (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    description TEXT NOT NULL,
    played_ms BIGINT NOT NULL,
    data {bytes} NOT NULL,
    version BIGINT NOT NULL,
    updated_ms BIGINT NOT NULL,
    PRIMARY KEY (player_id, name)
);
CREATE TABLE friends (
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    friend_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    accepted INTEGER NOT NULL,
    created_ms BIGINT NOT NULL,
    PRIMARY KEY (player_id, friend_id)
);
CREATE INDEX friends_by_friend ON friends (friend_id);
CREATE TABLE analytics_events (
    id {id},
    player_id BIGINT NOT NULL REFERENCES players (id) ON DELETE CASCADE,
    name TEXT NOT NULL,
    client_time TEXT NOT NULL,
    params TEXT NOT NULL,
    received_ms BIGINT NOT NULL
);
CREATE INDEX analytics_by_player ON analytics_events (player_id)
)sql";

// Takes sql by value: the edits are made to a copy, and the shared text stays ready for the other
// dialect.
std::string fill(std::string sql, std::string_view placeholder, std::string_view with) {
    // The search resumes after the inserted text, so a replacement that held the placeholder
    // itself could not loop forever.
    for (size_t at = sql.find(placeholder); at != std::string::npos; at = sql.find(placeholder, at + with.size()))
        sql.replace(at, placeholder.size(), with);
    return sql;
}

}  // namespace

std::vector<std::string> Migration::statements(SqlDialect dialect) const {
    bool lite = dialect == SqlDialect::Sqlite;
    // In SQLite, INTEGER PRIMARY KEY makes the column an alias of the rowid, which is numbered on
    // insert. PostgreSQL needs an identity column for that, and ALWAYS makes it reject an explicit
    // id unless the insert overrides it.
    std::string text = fill(sql, "{id}", lite ? "INTEGER PRIMARY KEY" : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    text = fill(text, "{bytes}", lite ? "BLOB" : "BYTEA");
    std::vector<std::string> out;
    size_t start = 0;
    // "A;\nB" is cut in two: the first pass takes "A" and moves start to 2; the second finds no
    // semicolon, takes the rest with its leading newline, and sets start to 5, past the size of 4,
    // which ends the loop.
    while (start < text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string statement = text.substr(start, end - start);
        // Drops pieces of bare whitespace, such as a newline after a final semicolon, so that no
        // empty statement is handed to an engine.
        if (statement.find_first_not_of(" \n\t") != std::string::npos) out.push_back(statement);
        start = end + 1;
    }
    return out;
}

// Built on the first call and shared afterwards, so the reference stays valid until the process
// exits. The list is not sorted: a new entry must stand in its version's place.
const std::vector<Migration>& migrations() {
    static const std::vector<Migration> all = {
        {1, "accounts, scores, achievements, saved games, friends, analytics", SCHEMA_1},
    };
    return all;
}

}  // namespace zv::server
