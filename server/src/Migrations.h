#pragma once
// The schema, as numbered migrations applied in order at start-up by every engine. The SQL text is
// shared: where SQLite and PostgreSQL differ it holds a placeholder that text(dialect) fills in
// ({id}: the key column a new row numbers itself; {bytes}: a column of bytes). A migration, once
// released, is never edited: a change of schema is a new one at the end.
// Each engine keeps the numbers applied in schema_migrations (version, name, applied_ms) and applies the
// missing ones, each in one transaction with its row there.

#include <string>
#include <vector>

namespace zv::server {

enum class SqlDialect { Sqlite, Postgresql };

struct Migration {
    int version;       // 1, 2, ... in order
    const char* name;  // what it does, in a few words
    const char* sql;   // statements separated by ';' (so none holds one inside), with placeholders

    // The statements for one engine, placeholders filled in, one statement per element.
    std::vector<std::string> statements(SqlDialect dialect) const;
};

// Every migration, in order.
const std::vector<Migration>& migrations();

// The table that records them (the same in both dialects).
inline constexpr const char* MIGRATIONS_TABLE_SQL =
    "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
    "applied_ms BIGINT NOT NULL)";

}  // namespace zv::server
