#pragma once
// The device's key/value settings store, kept in SQLite at <data-dir>/prefs.sqlite3.
//
// Values are 32-bit ints, 32-bit floats and texts by key. A stored row is read when its value can only
// mean one thing (the type in any case, an int held as real or decimal text, a float held as an exact
// int, a text held as an int). A row that cannot be read that way is never overwritten: its key is held
// until the store is opened again, every set, delete and delete-all leaves that row alone, and the log
// says so once, at open.
//
// Changes stay in memory until flush(), which writes them in one transaction; a failed flush keeps them
// for the next one and reports false.
// The file uses WAL with synchronous=NORMAL, and SQLite's automatic checkpoint is off so that a flush
// never stalls a frame: checkpoints run on the store's own thread (WalCheckpointer), started at pause,
// the end of a run and quit, and by quietMoment() once the log has passed CHECKPOINT_LOG_BYTES. While one
// runs, flushes keep their changes for the next flush, so that the checkpoint reaches the end of the log
// and the next write starts the log over: the log stays near that size however long the game runs.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace zv {

class WalCheckpointer;

class SettingsStore {
public:
    using Value = std::variant<int32_t, float, std::string>;

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens (creating if needed) the store at path. When the store seen through its WAL is not ours but the
    // main file alone is, the WAL is moved aside to "<path>.corrupt-<n>-wal" and the main file used. An
    // unreadable or corrupt file is moved aside to "<path>.corrupt-<n>" with its WAL (kept, never
    // deleted), logged, and replaced by an empty store.
    // A store that cannot be written (a read-only folder, a disk full from the start) is loaded read-only,
    // with one line in the log; flush() then keeps the changes in memory and returns false without
    // logging again. Returns false only when no store could be opened at all; it then lives in memory.
    bool open(const std::string& path);
    // Opens a store that lives in memory only (tests, and the fallback of open()).
    void openInMemory();
    void close();

    // Reads never fail: a missing key, or a key stored with another type, gives the default.
    int32_t getInt(const std::string& key, int32_t defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    bool hasKey(const std::string& key) const;
    // True when the file holds a row for key that could not be read; the key reads as missing and its
    // changes stay in memory only, so the row is kept as it is.
    bool isUnreadable(const std::string& key) const;

    void setInt(const std::string& key, int32_t value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, const std::string& value);
    void deleteKey(const std::string& key);
    // Removes every key; written by the next flush.
    void deleteAll();

    // Writes every pending change in one transaction. On failure the changes stay pending, the
    // failure is logged, and false is returned. While a checkpoint runs (milliseconds) and on a read-only
    // store the changes also stay pending and false is returned, without a log line.
    bool flush();
    bool hasPendingChanges() const;
    // Starts folding the WAL into the main file on the store's own thread, unless a checkpoint already
    // runs; where SQLite has no threads it folds it here and now.
    void checkpoint();
    // Call where a short wait would not show (a line advance): starts a checkpoint when the log has passed
    // CHECKPOINT_LOG_BYTES. Costs a comparison otherwise.
    void quietMoment();
    // Blocks until no checkpoint runs (tests, benchmarks, close).
    void waitForCheckpoint();
    bool isCheckpointRunning() const;
    // Checkpoints started since open, on the thread or here.
    int checkpointsStarted() const { return checkpointsStarted_; }
    // Bytes of the WAL after the last commit, and the most it held since open (its file never shrinks
    // below that while the store is open).
    int64_t logBytes() const;
    int64_t logPeakBytes() const { return logPeakBytes_; }

    static constexpr int64_t CHECKPOINT_LOG_BYTES = int64_t{4} << 20;

    const std::string& path() const { return path_; }
    // True when the store was loaded from a file it cannot write; nothing this session reaches the file.
    bool isReadOnly() const { return readOnly_; }

    // A sandbox: from beginSandbox() on, reads and writes go on as usual but only in memory; flushes and
    // checkpoints write nothing (and a flush says true: there is nothing it should have written).
    // endSandbox() drops every change made since and brings back the store as it was, pending changes
    // included, so the file never sees what was done inside (a demonstration run behind the menu).
    // Closing the store ends a sandbox the same way. A second begin while one is open changes nothing.
    void beginSandbox();
    void endSandbox();
    bool isSandboxed() const { return sandboxed_; }

    // Test hook: while set, every flush fails as if the disk were full.
    void simulateWriteFailure(bool fail) { simulateWriteFailure_ = fail; }
    // Test hook: the log size at which quietMoment() checkpoints, until the store is closed.
    void setCheckpointLogBytes(int64_t bytes) { checkpointLogBytes_ = bytes; }

private:
    // Good: usable. Corrupt: move the file aside and start empty. Unusable: leave the file alone (locked, I/O).
    enum class Health { Good, Corrupt, Unusable };

    bool openFile(const std::string& path, std::string& why);
    // The fallback when the file cannot be opened for writing; why is the reason it could not.
    bool openReadOnly(const std::string& path, const std::string& why);
    void closeKeepingFiles();
    // A WAL file with frames in it lies beside the store.
    bool hasLog() const;
    bool mainFileAloneIsOurs() const;
    static Health inspect(sqlite3* db, std::string& why);
    Health configure(std::string& why);
    Health loadAll(std::string& why);
    // "<path>.corrupt-<n>" with n the first for which neither it nor its -wal and -shm exist.
    std::string freeAsideName() const;
    bool moveAside(std::string& why);
    // Moves the WAL (and its shared-memory file) aside to "<path>.corrupt-<n>-wal", leaving the main file.
    bool moveLogAside(std::string& why);
    void set(const std::string& key, Value value);
    bool writePending(std::string& failure);
    void startCheckpointer();
    // Logs a failure the checkpoint thread handed back, on this thread.
    void reportCheckpointFailure();
    static int onCommit(void* self, sqlite3* db, const char* name, int logFrames);
    std::string where() const;

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, Value> values_;
    // Keys whose stored row could not be read: kept out of every write until the store is opened again.
    std::set<std::string> held_;
    // Keys changed since the last successful flush; nullopt marks a deletion.
    std::map<std::string, std::optional<Value>> pending_;
    bool pendingDeleteAll_ = false;
    // The store as it stood when the sandbox began, back in place when it ends.
    bool sandboxed_ = false;
    std::map<std::string, Value> sandboxValues_;
    std::map<std::string, std::optional<Value>> sandboxPending_;
    bool sandboxDeleteAll_ = false;
    bool simulateWriteFailure_ = false;
    // Loaded from a file we cannot write: flushes keep their changes in memory without a word.
    bool readOnly_ = false;
    std::unique_ptr<WalCheckpointer> checkpointer_;
    int64_t checkpointLogBytes_ = CHECKPOINT_LOG_BYTES;
    int checkpointsStarted_ = 0;
    int checkpointFailures_ = 0;
    int logFrames_ = 0;
    // logFrames_ when the last checkpoint started.
    int checkpointedFrames_ = 0;
    int pageSize_ = 4096;
    int64_t logPeakBytes_ = 0;
};

}  // namespace zv
