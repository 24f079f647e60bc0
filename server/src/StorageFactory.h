#pragma once
// Opens the storage a database URL names: "sqlite:PATH" (a file, made when missing; "sqlite::memory:"
// for one that lives as long as the process) or "postgresql://..." (also "postgres://...").

#include "Storage.h"

#include <memory>
#include <string>

namespace zv::server {

class StorageFactory {
public:
    // Throws StorageError for a URL of no known engine, or when the database cannot be opened or
    // brought up to date. poolSize: the connections a PostgreSQL engine keeps (SQLite has one).
    static std::unique_ptr<Storage> open(const std::string& url, int poolSize = 8);
    // "sqlite", "postgresql", or empty for a URL of no known engine.
    static std::string engineOf(const std::string& url);
};

}  // namespace zv::server
