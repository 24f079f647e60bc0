/*
 * One worker thread sleeps on wake_ until start() raises busy_, folds the log, then lowers busy_
 * and signals done_ for wait(). busy_ is both the request and the running mark, so requests never
 * queue up. mutex_ guards stop_ and failure_ as well.
 */
#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <utility>

namespace zv {

WalCheckpointer::WalCheckpointer(const std::string& path) {
    // Without SQLite's own locking a second thread must not enter it, so db_ stays null and ok()
    // is false.
    if (sqlite3_threadsafe() == 0) return;
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle to release; the null then makes the destructor's
        // close a no-op.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    // This connection never writes; closing it must not fold the log either, the store's own close does.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    thread_ = std::thread([this] { loop(); });
}

WalCheckpointer::~WalCheckpointer() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    sqlite3_close(db_);
}

bool WalCheckpointer::start() {
    if (!ok()) return false;
    {
        std::lock_guard lock(mutex_);
        if (busy_.load(std::memory_order_relaxed)) return false;
        busy_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
    return true;
}

void WalCheckpointer::wait() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_.load(std::memory_order_relaxed); });
}

std::string WalCheckpointer::takeFailure() {
    std::lock_guard lock(mutex_);
    return std::exchange(failure_, std::string());
}

void WalCheckpointer::loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        // Asked to stop with no checkpoint asked for: done. A checkpoint asked for still runs first.
        wake_.wait(lock, [this] { return stop_ || busy_.load(std::memory_order_relaxed); });
        if (!busy_.load(std::memory_order_relaxed)) return;
        // Holding the lock through the disk work would block start() and takeFailure() until it
        // ended.
        lock.unlock();
        int logFrames = 0;
        int folded = 0;
        // Passive mode waits for no reader or writer, so SQLITE_OK can come back with folded below
        // logFrames.
        const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &folded);
        std::string failure;
        if (rc != SQLITE_OK) failure = sqlite3_errmsg(db_);
        lock.lock();
        // Stored before busy_ drops, so a caller returning from wait() finds this run's result;
        // success clears an older untaken failure.
        failure_ = std::move(failure);
        busy_.store(false, std::memory_order_release);
        done_.notify_all();
        if (stop_) return;
    }
}

}  // namespace zv
