// The API suite on SQLite. Each TEST_P(ApiTest, ...) of tests/server/Api*Test.cpp runs once per engine
// instantiated (ServerHarness.h says how another engine joins).

#include "ServerHarness.h"

namespace zv::server::test {

INSTANTIATE_TEST_SUITE_P(Sqlite, ApiTest, testing::Values(sqliteTestDatabase()), testDatabaseName);

}  // namespace zv::server::test
