#pragma once
// The PostgreSQL cluster the server's tests run on: the one `make test-pg` starts
// (scripts/pg-test-cluster) and names in ZORVANE_TEST_PG_URL. Without that variable (a plain `make
// test`) the PostgreSQL tests skip and say so; with it, a cluster that does not answer fails them.
//
// Each test gets a fresh schema of its own in that database (the URL sets its search_path), so tests
// run in parallel processes and in any order without seeing each other's rows.

#include "server/ServerHarness.h"

#include <string>

namespace zv::server::test {

// The variable's name, for the lines that say what is missing.
inline constexpr const char* PG_URL_VARIABLE = "ZORVANE_TEST_PG_URL";

// The cluster's URL, or empty when the variable is not set.
std::string pgTestClusterUrl();
// A URL of the cluster whose search_path is a new, empty schema; throws when the cluster does not answer.
std::string freshPgSchemaUrl();
// The suite's parameter for PostgreSQL.
TestDatabase postgresqlTestDatabase();

}  // namespace zv::server::test
