#include "PgPool.h"

#include <pqxx/connection>

#include <algorithm>
#include <utility>

namespace zv::server {

std::string withConnectTimeout(const std::string& url, int seconds) {
    if (url.find("connect_timeout=") != std::string::npos) return url;
    const char joint = url.find('?') == std::string::npos ? '?' : '&';
    return url + joint + "connect_timeout=" + std::to_string(seconds);
}

PgPool::PgPool(std::string url, Options options, Prepare prepare)
    : connectionString_(withConnectTimeout(url, options.connectTimeoutSeconds)),
      options_(options),
      prepare_(std::move(prepare)),
      slots_(std::max<std::size_t>(1, options.size)) {}

PgPool::~PgPool() = default;

PgPool::Lease PgPool::lease() {
    std::unique_lock lock(mutex_);
    auto isFree = [](const Slot& s) { return !s.busy; };
    if (!freed_.wait_for(lock, options_.leaseWait,
                         [&] { return std::any_of(slots_.begin(), slots_.end(), isFree); })) {
        throw PgUnavailable("every database connection stayed busy");
    }
    // An open connection first; a slot that must connect only when none is open.
    auto it = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.busy && s.connection; });
    if (it == slots_.end()) it = std::find_if(slots_.begin(), slots_.end(), isFree);
    const std::size_t index = static_cast<std::size_t>(it - slots_.begin());
    Slot& slot = *it;
    slot.busy = true;
    if (slot.connection) return Lease(this, index, slot.connection.get());

    const auto now = std::chrono::steady_clock::now();
    if (failedOnce_ && now - lastFailure_ < options_.retryDelay) {
        slot.busy = false;
        freed_.notify_one();
        throw PgUnavailable("the database did not answer");
    }
    // Connecting can take up to the connect timeout: the other workers keep the pool meanwhile.
    lock.unlock();
    std::unique_ptr<pqxx::connection> made;
    std::string why;
    try {
        made = std::make_unique<pqxx::connection>(connectionString_);
        if (prepare_) prepare_(*made);
    } catch (const std::exception& e) {
        made.reset();
        why = e.what();
    }
    lock.lock();
    if (!made) {
        slot.busy = false;
        failedOnce_ = true;
        lastFailure_ = std::chrono::steady_clock::now();
        freed_.notify_one();
        throw PgUnavailable("the database did not answer: " + why);
    }
    failedOnce_ = false;
    slot.connection = std::move(made);
    return Lease(this, index, slot.connection.get());
}

void PgPool::openAll() {
    std::vector<Lease> held;
    held.reserve(slots_.size());
    // Leases made while others are held: each takes a slot of its own, so every slot connects.
    for (std::size_t i = 0; i < slots_.size(); i++) held.push_back(lease());
}

void PgPool::giveBack(std::size_t index, bool broken) {
    std::unique_ptr<pqxx::connection> dead;
    std::vector<std::unique_ptr<pqxx::connection>> idle;
    {
        std::lock_guard lock(mutex_);
        Slot& slot = slots_[index];
        slot.busy = false;
        if (broken) {
            dead = std::move(slot.connection);
            // One dead connection means the database went away: the idle ones are dead too, and the
            // next request should not spend its attempt on each of them in turn.
            for (Slot& s : slots_) {
                if (!s.busy && s.connection) idle.push_back(std::move(s.connection));
            }
        }
    }
    freed_.notify_one();
    // Closed outside the lock: closing a connection to an unreachable host may wait.
}

PgPool::Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)),
      index_(other.index_),
      connection_(other.connection_),
      broken_(other.broken_) {}

PgPool::Lease::~Lease() {
    if (pool_) pool_->giveBack(index_, broken_);
}

}  // namespace zv::server
