// The API suite on PostgreSQL: every TEST_P(ApiTest, ...) once more, over the cluster of `make test-pg`.

#include "server/PgTestDatabase.h"

namespace zv::server::test {

INSTANTIATE_TEST_SUITE_P(Postgresql, ApiTest, testing::Values(postgresqlTestDatabase()), testDatabaseName);

}  // namespace zv::server::test
