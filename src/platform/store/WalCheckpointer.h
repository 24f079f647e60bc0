#pragma once
// Folds a settings store's write-ahead log into its main file on a thread of its own, through a
// connection of its own, so that the checkpoint's syncs never stall a frame. The store keeps its writes
// back while a checkpoint runs, so that the checkpoint reaches the end of the log and the next write
// starts the log over from its beginning.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace zv {

class WalCheckpointer {
public:
    // Opens a second connection to the store at path and starts the thread; ok() says whether both worked.
    explicit WalCheckpointer(const std::string& path);
    // Waits for a running checkpoint, then stops the thread and closes its connection.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool ok() const { return db_ != nullptr && thread_.joinable(); }
    // Starts a passive checkpoint; false (and nothing started) while one still runs.
    bool start();
    // True from start() until the checkpoint has finished.
    bool running() const { return busy_.load(std::memory_order_acquire); }
    // Blocks until no checkpoint runs.
    void wait();
    // Why the last checkpoint failed, handed over once; empty when it went well.
    std::string takeFailure();

private:
    void loop();

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::atomic<bool> busy_{false};
    bool stop_ = false;
    std::string failure_;
};

}  // namespace zv
