/*
 * Chooses the storage engine from the URL's prefix alone, and the match is case-sensitive; a bare
 * "sqlite:" with no path counts as unknown.
 */
#include "StorageFactory.h"

#include "PgStorage.h"
#include "SqliteStorage.h"

namespace zv::server {

std::string StorageFactory::engineOf(const std::string& url) {
    if (url.rfind("sqlite:", 0) == 0 && url.size() > 7) return "sqlite";
    if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return "postgresql";
    return {};
}

std::unique_ptr<Storage> StorageFactory::open(const std::string& url, int poolSize) {
    std::string engine = engineOf(url);
    // Seven characters are "sqlite:", so "sqlite::memory:" leaves ":memory:"; PostgreSQL gets its
    // URL whole.
    if (engine == "sqlite") return std::make_unique<SqliteStorage>(url.substr(7));
    if (engine == "postgresql") return std::make_unique<PgStorage>(url, poolSize);
    throw StorageError("a database URL starts with sqlite: or postgresql://");
}

}  // namespace zv::server
