#pragma once
// A fixed number of PostgreSQL connections shared by the server's worker threads.
//
// A connection that breaks (the database restarted, the network dropped) is thrown away and made again
// by the next lease, with the prepared statements defined once more, so the service comes back on its
// own when the database does. While the database does not answer, lease() throws PgUnavailable at
// once (one connection attempt per lease at most, and none within `retryDelay` of a failed one), which
// the handlers turn into 503 rather than queueing requests behind a dead database.

#include "Storage.h"

#include <pqxx/connection>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zv::server {

// The database cannot be reached now (or every connection stayed busy past the wait): the API answers
// it, as any StorageError, with 503.
class PgUnavailable : public StorageError {
public:
    using StorageError::StorageError;
};

class PgPool {
public:
    // Runs on every new connection before it is used: defines the prepared statements.
    using Prepare = std::function<void(pqxx::connection&)>;

    struct Options {
        std::size_t size = 8;                                        // connections, at least 1
        std::chrono::milliseconds leaseWait{2000};                    // longest wait for a free one
        std::chrono::milliseconds retryDelay{200};                    // no new attempt sooner than this
        int connectTimeoutSeconds = 2;                                // libpq's connect_timeout
    };

    // `url` is a libpq URL (postgresql://user@host:port/db); nothing connects until the first lease.
    PgPool(std::string url, Options options, Prepare prepare);
    ~PgPool();
    PgPool(const PgPool&) = delete;
    PgPool& operator=(const PgPool&) = delete;

    class Lease;

    // A connection for one request; throws PgUnavailable. The lease gives it back when it ends.
    Lease lease();
    // Opens every connection now, so that the first requests do not wait for them; throws PgUnavailable.
    void openAll();

    // The URL with the pool's connect timeout added (what the connections use).
    const std::string& connectionString() const { return connectionString_; }
    std::size_t size() const { return slots_.size(); }

private:
    struct Slot {
        std::unique_ptr<pqxx::connection> connection;
        bool busy = false;
    };

    void giveBack(std::size_t index, bool broken);

    std::string connectionString_;
    Options options_;
    Prepare prepare_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<Slot> slots_;
    std::chrono::steady_clock::time_point lastFailure_{};
    bool failedOnce_ = false;
};

// One leased connection. Call broken() when a query found the connection dead, so it is made again.
class PgPool::Lease {
public:
    Lease(Lease&& other) noexcept;
    Lease& operator=(Lease&&) = delete;
    ~Lease();

    pqxx::connection& connection() { return *connection_; }
    void broken() { broken_ = true; }

private:
    friend class PgPool;
    Lease(PgPool* pool, std::size_t index, pqxx::connection* connection)
        : pool_(pool), index_(index), connection_(connection) {}

    PgPool* pool_;
    std::size_t index_;
    pqxx::connection* connection_;
    bool broken_ = false;
};

// libpq's URL with connect_timeout set, unless the URL sets it itself.
std::string withConnectTimeout(const std::string& url, int seconds);

}  // namespace zv::server
