/*
 * Gives each PostgreSQL test an empty schema of its own inside the one cluster that the
 * environment names. The fixture asks the TestDatabase built here whether it is available, and its
 * URL function then creates a schema and returns the cluster URL pointing at it.
 */
#include "PgTestDatabase.h"

#include <pqxx/pqxx>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace zv::server::test {

std::string pgTestClusterUrl() {
    const char* url = std::getenv(PG_URL_VARIABLE);
    return url ? std::string(url) : std::string();
}

std::string freshPgSchemaUrl() {
    static std::atomic<int> made{0};
    std::string url = pgTestClusterUrl();
    if (url.empty()) throw std::runtime_error(std::string(PG_URL_VARIABLE) + " is not set");
    // Unique across the parallel test processes (the pid) and within one (the count).
    std::string schema = "zv_test_" + std::to_string(::getpid()) + "_" + std::to_string(made++);
    pqxx::connection c(url);
    pqxx::work w(c);
    w.exec0("CREATE SCHEMA " + w.quote_name(schema));
    // Without the commit, the new schema would be rolled back when w is destroyed.
    w.commit();
    const char joint = url.find('?') == std::string::npos ? '?' : '&';
    // Percent-decoded, the value is -c search_path=zv_test_..., a setting that applies to each
    // connection opened with this URL.
    return url + joint + "options=-c%20search_path%3D" + schema;
}

TestDatabase postgresqlTestDatabase() {
    TestDatabase db;
    db.engine = "postgresql";
    db.freshUrl = [](const TempDir&) { return freshPgSchemaUrl(); };
    db.available = [] {
        if (!pgTestClusterUrl().empty()) return true;
        std::fprintf(stderr, "PostgreSQL tests: %s is not set; `make test-pg` starts a cluster and runs them\n",
                     PG_URL_VARIABLE);
        return false;
    };
    return db;
}

}  // namespace zv::server::test
