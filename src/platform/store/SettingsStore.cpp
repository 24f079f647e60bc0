#include "platform/store/SettingsStore.h"

#include "platform/core/Log.h"
#include "platform/store/WalCheckpointer.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* CREATE_TABLE =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)";

// Owns one prepared statement; finalized when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

    std::string text(int column) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// A file: URI naming path, for the opens that take query parameters.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '%' || c == '?' || c == '#') uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else uri += c;
    }
    return uri + "?" + query;
}

bool isCorruption(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

const char* typeName(const SettingsStore::Value& v) {
    switch (v.index()) {
        case 0: return "int";
        case 1: return "float";
        default: return "text";
    }
}

// Floats compare by bits so that setting -0.0 over 0.0 is still written.
bool sameValue(const SettingsStore::Value& a, const SettingsStore::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

bool inInt32(double v) { return v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max(); }

// A whole decimal number with an optional sign and nothing around it, as another writer may leave an int.
std::optional<int64_t> decimalInteger(const std::string& text) {
    const char* first = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    if (first == last || (first != text.data() && *first == '-')) return std::nullopt;
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || end != last) return std::nullopt;
    return v;
}

// Turns one row into a value; on failure says why in `why`. A row is read when its value can only mean
// one thing: the type in any case, an int held as real or decimal text, a float held as an int it
// represents exactly, a text held as an int. Anything else would be a guess.
std::optional<SettingsStore::Value> rowValue(const Statement& row, std::string& why) {
    sqlite3_stmt* s = row.get();
    const std::string type = row.text(1);
    const int storage = sqlite3_column_type(s, 2);
    if (sqlite3_stricmp(type.c_str(), "int") == 0) {
        std::optional<int64_t> v;
        if (storage == SQLITE_INTEGER) {
            v = sqlite3_column_int64(s, 2);
        } else if (storage == SQLITE_FLOAT) {
            const double d = sqlite3_column_double(s, 2);
            if (std::trunc(d) != d) {
                why = fmt::format("type int but the value is the real number {}", d);
                return std::nullopt;
            }
            if (!inInt32(d)) {
                why = fmt::format("int value {} is out of the 32-bit range", d);
                return std::nullopt;
            }
            v = static_cast<int64_t>(d);
        } else if (storage == SQLITE_TEXT) {
            v = decimalInteger(row.text(2));
            if (!v) {
                why = fmt::format("type int but the value is the text '{}'", row.text(2));
                return std::nullopt;
            }
        } else {
            why = "type int but the value is not an integer";
            return std::nullopt;
        }
        if (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) {
            why = fmt::format("int value {} is out of the 32-bit range", *v);
            return std::nullopt;
        }
        return static_cast<int32_t>(*v);
    }
    if (sqlite3_stricmp(type.c_str(), "float") == 0) {
        // Every int up to 2^24 is a float exactly.
        constexpr sqlite3_int64 EXACT = sqlite3_int64{1} << 24;
        if (storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v < -EXACT || v > EXACT) {
                why = fmt::format("type float but the value is the integer {}, which no float holds exactly", v);
                return std::nullopt;
            }
            return static_cast<float>(v);
        }
        if (storage != SQLITE_FLOAT) {
            why = "type float but the value is not a real number";
            return std::nullopt;
        }
        const double v = sqlite3_column_double(s, 2);
        if (std::isfinite(v) && std::fabs(v) > FLT_MAX) {
            why = fmt::format("float value {} is out of the 32-bit range", v);
            return std::nullopt;
        }
        return static_cast<float>(v);
    }
    if (sqlite3_stricmp(type.c_str(), "text") == 0) {
        if (storage == SQLITE_TEXT) return row.text(2);
        if (storage == SQLITE_INTEGER) return std::to_string(sqlite3_column_int64(s, 2));
        why = "type text but the value is not text";
        return std::nullopt;
    }
    why = fmt::format("unknown type '{}'", type);
    return std::nullopt;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { close(); }

bool SettingsStore::open(const std::string& path) {
    close();
    std::string why;
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        why = fmt::format("cannot create the folder {}: {}", folder.string(), ec.message());
    } else if (openFile(path, why) || openReadOnly(path, why)) {
        return true;
    }
    Log::error("settings: cannot use {} ({}); settings will not be saved this session", path, why);
    openInMemory();
    return false;
}

void SettingsStore::openInMemory() {
    close();
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK || sqlite3_exec(db_, CREATE_TABLE, nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Without even a memory database, values still live in values_; flush() then reports false.
        Log::error("settings: cannot open an in-memory store: {}", db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

void SettingsStore::beginSandbox() {
    if (sandboxed_) return;
    sandboxValues_ = values_;
    sandboxPending_ = pending_;
    sandboxDeleteAll_ = pendingDeleteAll_;
    sandboxed_ = true;
}

void SettingsStore::endSandbox() {
    if (!sandboxed_) return;
    values_ = std::move(sandboxValues_);
    pending_ = std::move(sandboxPending_);
    pendingDeleteAll_ = sandboxDeleteAll_;
    sandboxValues_.clear();
    sandboxPending_.clear();
    sandboxed_ = false;
}

void SettingsStore::close() {
    endSandbox();
    if (db_) {
        // First the thread: a flush waits for no checkpoint, and the last connection's close folds the log.
        checkpointer_.reset();
        // Closing must not silently drop settings the game changed but never flushed.
        const size_t unsaved = pending_.size() + (pendingDeleteAll_ ? 1 : 0);
        if (unsaved > 0 && !readOnly_ && !flush()) Log::warn("settings: {} unsaved change(s) to {} lost on close", unsaved, where());
        sqlite3_close(db_);
        db_ = nullptr;
    }
    path_.clear();
    values_.clear();
    held_.clear();
    pending_.clear();
    pendingDeleteAll_ = false;
    readOnly_ = false;
    checkpointsStarted_ = 0;
    checkpointFailures_ = 0;
    checkpointLogBytes_ = CHECKPOINT_LOG_BYTES;
    logFrames_ = 0;
    checkpointedFrames_ = 0;
    logPeakBytes_ = 0;
}

bool SettingsStore::openFile(const std::string& path, std::string& why) {
    path_ = path;
    bool logTried = false;
    bool movedAside = false;
    while (true) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            why = db_ ? sqlite3_errmsg(db_) : "out of memory";
            break;
        }
        // inspect() only reads, so a store moved aside keeps the bytes it had.
        Health health = inspect(db_, why);
        if (health == Health::Good) health = configure(why);
        if (health == Health::Good) health = loadAll(why);
        if (health == Health::Good) {
            readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
            if (readOnly_)
                Log::warn("settings: cannot write to {} (the file or its folder is read-only); loaded it read-only, and "
                          "changes made this session will not be saved", path);
            else
                startCheckpointer();
            return true;
        }
        closeKeepingFiles();
        if (health != Health::Corrupt) break;
        // Seen through its log the store is not ours, yet the main file alone may be: then the log is the stranger.
        if (!logTried && hasLog()) {
            logTried = true;
            if (mainFileAloneIsOurs()) {
                if (!moveLogAside(why)) break;
                continue;
            }
        }
        if (movedAside || !moveAside(why)) break;
        movedAside = true;
    }
    closeKeepingFiles();
    path_.clear();
    return false;
}

bool SettingsStore::openReadOnly(const std::string& path, const std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    path_ = path;
    // First with its log, which needs the shared-memory file to exist already; then the main file alone,
    // which needs nothing beside it.
    const std::string names[] = {path, fileUri(path, "immutable=1")};
    for (int k = 0; k < 2; ++k) {
        const int flags = SQLITE_OPEN_READONLY | (k == 1 ? SQLITE_OPEN_URI : 0);
        std::string problem;
        if (sqlite3_open_v2(names[k].c_str(), &db_, flags, nullptr) == SQLITE_OK && inspect(db_, problem) == Health::Good &&
            loadAll(problem) == Health::Good) {
            readOnly_ = true;
            const std::string unread = k == 1 && hasLog() ? fmt::format("; the last changes, in {}-wal, cannot be read", path) : "";
            Log::warn("settings: cannot write to {} ({}); loaded it read-only{}, and changes made this session will not be saved",
                      path, why, unread);
            return true;
        }
        closeKeepingFiles();
    }
    path_.clear();
    return false;
}

void SettingsStore::closeKeepingFiles() {
    values_.clear();
    held_.clear();
    if (!db_) return;
    // No checkpoint on close: nothing of a log we doubt may reach the main file, and what is moved aside
    // keeps the bytes it had.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
}

bool SettingsStore::hasLog() const {
    std::error_code ec;
    const auto size = fs::file_size(path_ + "-wal", ec);
    return !ec && size > 0;
}

bool SettingsStore::mainFileAloneIsOurs() const {
    // Immutable: read the main file as it is, without its log, locks or a shared-memory file.
    sqlite3* alone = nullptr;
    bool ours = false;
    if (sqlite3_open_v2(fileUri(path_, "immutable=1").c_str(), &alone, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        std::string ignored;
        ours = inspect(alone, ignored) == Health::Good;
    }
    sqlite3_close(alone);
    return ours;
}

SettingsStore::Health SettingsStore::inspect(sqlite3* db, std::string& why) {
    const auto failed = [&](int rc) {
        why = sqlite3_errmsg(db);
        return isCorruption(rc) ? Health::Corrupt : Health::Unusable;
    };
    {
        Statement check(db, "PRAGMA integrity_check");
        if (!check.prepared()) return failed(check.prepareResult());
        std::string report;
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(check.get())) == SQLITE_ROW) {
            // A few lines are enough to say what is wrong; the file itself is kept.
            if (++rows <= 3) report += (report.empty() ? "" : "; ") + check.text(0);
        }
        if (rc != SQLITE_DONE) return failed(rc);
        if (report != "ok") {
            // SQLite's report spans lines; the log wants one.
            for (size_t at; (at = report.find('\n')) != std::string::npos;) report.replace(at, 1, "; ");
            why = "integrity check failed: " + report;
            return Health::Corrupt;
        }
    }

    // Our three columns by name, wherever they stand; other columns (another version's, a tool's) are left alone.
    static constexpr const char* OURS[] = {"key", "type", "value"};
    bool present[3] = {false, false, false};
    bool keyIsRowid = false;
    Statement info(db, "PRAGMA table_info(prefs)");
    if (!info.prepared()) return failed(info.prepareResult());
    int columns = 0;
    int primaryKeys = 0;
    std::string found;
    int rc;
    while ((rc = sqlite3_step(info.get())) == SQLITE_ROW) {
        const std::string name = info.text(1);
        const std::string type = info.text(2);
        found += fmt::format("{}{}{}{}", found.empty() ? "" : ", ", name, type.empty() ? "" : " ", type);
        const bool primary = sqlite3_column_int(info.get(), 5) > 0;
        primaryKeys += primary;
        for (int k = 0; k < 3; ++k) {
            if (sqlite3_stricmp(name.c_str(), OURS[k]) != 0) continue;
            present[k] = true;
            if (k == 0) keyIsRowid = primary && sqlite3_stricmp(type.c_str(), "INTEGER") == 0;
        }
        ++columns;
    }
    if (rc != SQLITE_DONE) return failed(rc);
    if (columns > 0) {
        // An INTEGER PRIMARY KEY is the row id: it cannot hold a text key.
        if (present[0] && present[1] && present[2] && !(keyIsRowid && primaryKeys == 1)) return Health::Good;
        why = fmt::format("table prefs has columns ({}), expected key, type and value with a key that holds text", found);
        return Health::Corrupt;
    }

    // No prefs table: a new, empty file is fine, but another program's database is not ours to extend.
    Statement objects(db, "SELECT count(*) FROM sqlite_master");
    if (!objects.prepared()) return failed(objects.prepareResult());
    rc = sqlite3_step(objects.get());
    if (rc != SQLITE_ROW) return failed(rc);
    if (sqlite3_column_int(objects.get(), 0) > 0) {
        why = "it holds a database without a prefs table";
        return Health::Corrupt;
    }
    return Health::Good;
}

SettingsStore::Health SettingsStore::configure(std::string& why) {
    {
        Statement journal(db_, "PRAGMA journal_mode=WAL");
        const int rc = journal.prepared() ? sqlite3_step(journal.get()) : journal.prepareResult();
        if (rc != SQLITE_ROW) {
            why = sqlite3_errmsg(db_);
            return isCorruption(rc) ? Health::Corrupt : Health::Unusable;
        }
        // Another process holding the file can keep it out of WAL; the store still works, only slower.
        if (sqlite3_stricmp(journal.text(0).c_str(), "wal") != 0)
            Log::warn("settings: {} stays in journal mode '{}' instead of WAL", path_, journal.text(0));
    }
    // The automatic checkpoint is off so that a flush never stalls a frame: checkpoint() does it at quiet moments.
    const int rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && sqlite3_exec(db_, CREATE_TABLE, nullptr, nullptr, nullptr) == SQLITE_OK) return Health::Good;
    why = sqlite3_errmsg(db_);
    return isCorruption(sqlite3_errcode(db_)) ? Health::Corrupt : Health::Unusable;
}

SettingsStore::Health SettingsStore::loadAll(std::string& why) {
    values_.clear();
    held_.clear();
    Statement rows(db_, "SELECT key, type, value FROM prefs");
    int rc = rows.prepared() ? SQLITE_OK : rows.prepareResult();
    while (rc == SQLITE_OK && (rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        rc = SQLITE_OK;
        // A row we cannot read is not fatal, and it is never replaced by a value computed from a default:
        // its key is held, out of every write, so the file keeps the row exactly as it is.
        std::string problem;
        if (sqlite3_column_type(rows.get(), 0) == SQLITE_NULL) {
            Log::warn("settings: {}: a row without a key cannot be read; it stays in the file as it is", path_);
        } else if (auto value = rowValue(rows, problem)) {
            values_.emplace(rows.text(0), std::move(*value));
        } else {
            held_.insert(rows.text(0));
            Log::warn("settings: {}: key '{}' cannot be read ({}); its row stays in the file as it is and changes "
                      "to '{}' are not saved until the game restarts", path_, rows.text(0), problem, rows.text(0));
        }
    }
    if (rc == SQLITE_DONE) return Health::Good;
    why = sqlite3_errmsg(db_);
    values_.clear();
    held_.clear();
    return isCorruption(rc) ? Health::Corrupt : Health::Unusable;
}

namespace {

constexpr const char* COMPANIONS[] = {"-wal", "-shm"};

bool taken(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

}  // namespace

std::string SettingsStore::freeAsideName() const {
    for (int n = 1;; ++n) {
        std::string aside = fmt::format("{}.corrupt-{}", path_, n);
        if (!taken(aside) && !taken(aside + COMPANIONS[0]) && !taken(aside + COMPANIONS[1])) return aside;
    }
}

bool SettingsStore::moveAside(std::string& why) {
    const std::string aside = freeAsideName();
    std::error_code ec;
    fs::rename(path_, aside, ec);
    if (ec) {
        why = fmt::format("it is unreadable ({}) and cannot be moved aside to {}: {}", why, aside, ec.message());
        return false;
    }
    for (const char* suffix : COMPANIONS) {
        const std::string from = path_ + suffix;
        if (!taken(from)) continue;
        fs::rename(from, aside + suffix, ec);
        // A stale WAL left beside a fresh file would be replayed into it, so this is fatal too.
        if (ec) {
            why = fmt::format("it is unreadable ({}); moved it to {} but cannot move {}: {}", why, aside, from, ec.message());
            return false;
        }
    }
    Log::warn("settings: {} is unreadable ({}); moved it aside to {} and started with empty settings", path_, why, aside);
    return true;
}

bool SettingsStore::moveLogAside(std::string& why) {
    const std::string aside = freeAsideName();
    for (const char* suffix : COMPANIONS) {
        const std::string from = path_ + suffix;
        if (!taken(from)) continue;
        std::error_code ec;
        fs::rename(from, aside + suffix, ec);
        if (ec) {
            why = fmt::format("its log is not its own ({}) and {} cannot be moved aside: {}", why, from, ec.message());
            return false;
        }
    }
    Log::warn("settings: {}-wal shows no store of ours ({}) while {} alone is intact; moved the log aside to {}-wal "
              "and opened the store without it", path_, why, path_, aside);
    return true;
}

std::string SettingsStore::where() const { return path_.empty() ? std::string("the in-memory settings store") : path_; }

int32_t SettingsStore::getInt(const std::string& key, int32_t defaultValue) const {
    const auto it = values_.find(key);
    const int32_t* v = it == values_.end() ? nullptr : std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float SettingsStore::getFloat(const std::string& key, float defaultValue) const {
    const auto it = values_.find(key);
    const float* v = it == values_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string SettingsStore::getString(const std::string& key, const std::string& defaultValue) const {
    const auto it = values_.find(key);
    const std::string* v = it == values_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

bool SettingsStore::hasKey(const std::string& key) const { return values_.contains(key); }

bool SettingsStore::isUnreadable(const std::string& key) const { return held_.contains(key); }

void SettingsStore::set(const std::string& key, Value value) {
    const auto it = values_.find(key);
    // values_ is what the file holds after the next flush, so an unchanged value needs no write.
    if (it != values_.end() && sameValue(it->second, value)) return;
    values_[key] = value;
    if (!held_.contains(key)) pending_[key] = std::move(value);
}

void SettingsStore::setInt(const std::string& key, int32_t value) { set(key, value); }

void SettingsStore::setFloat(const std::string& key, float value) {
    // SQLite stores NaN as NULL, which would not read back as a float.
    if (std::isnan(value)) {
        Log::warn("settings: ignored NaN for key '{}' in {}; it keeps its previous value", key, where());
        return;
    }
    set(key, value);
}

void SettingsStore::setString(const std::string& key, const std::string& value) { set(key, value); }

void SettingsStore::deleteKey(const std::string& key) {
    values_.erase(key);
    if (!held_.contains(key)) pending_[key] = std::nullopt;
}

void SettingsStore::deleteAll() {
    values_.clear();
    pending_.clear();
    pendingDeleteAll_ = true;
}

bool SettingsStore::hasPendingChanges() const { return pendingDeleteAll_ || !pending_.empty(); }

bool SettingsStore::flush() {
    if (sandboxed_ || !hasPendingChanges()) return true;
    // Said once, when the store was opened; the changes stay in memory for the session.
    if (readOnly_) return false;
    // A write now would land past the end the checkpoint folds, and the log could never start over.
    if (isCheckpointRunning()) return false;
    reportCheckpointFailure();
    const size_t count = pending_.size() + (pendingDeleteAll_ ? 1 : 0);
    // A save that keeps failing (a full disk) is said once per cause, not at every save.
    if (!db_) {
        Log::failure("settings-save", "no store is open",
                     fmt::format("settings: cannot save {} change(s): no store is open", count));
        return false;
    }
    std::string failure;
    if (writePending(failure)) {
        pending_.clear();
        pendingDeleteAll_ = false;
        Log::recovered("settings-save", fmt::format("settings: saving to {} works again", where()));
        return true;
    }
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    Log::failure("settings-save", failure,
                 fmt::format("settings: could not save {}: {}; {} change(s) kept for the next save", where(), failure,
                             count));
    return false;
}

bool SettingsStore::writePending(std::string& failure) {
    const auto fail = [&] {
        failure = sqlite3_errmsg(db_);
        return false;
    };
    // IMMEDIATE takes the write lock up front; with no busy timeout a locked file fails at once rather than stall.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    if (pendingDeleteAll_) {
        // Every row but those we could not read: they stay whatever happens this session.
        std::string sql = "DELETE FROM prefs WHERE key IS NOT NULL";
        if (!held_.empty()) {
            sql += " AND key NOT IN (";
            for (size_t i = 0; i < held_.size(); ++i) sql += i ? ", ?" : "?";
            sql += ")";
        }
        Statement wipe(db_, sql.c_str());
        if (!wipe.prepared()) return fail();
        int i = 0, rc = SQLITE_OK;
        for (const std::string& key : held_)
            if (rc == SQLITE_OK) rc = sqlite3_bind_text(wipe.get(), ++i, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK || sqlite3_step(wipe.get()) != SQLITE_DONE) return fail();
    }

    // UPDATE, then INSERT when no row had the key: other columns of a row keep their values, and a table
    // without a unique key still gets one row per key.
    Statement update(db_, "UPDATE prefs SET type = ?2, value = ?3 WHERE key = ?1");
    Statement insert(db_, "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
    Statement remove(db_, "DELETE FROM prefs WHERE key = ?1");
    if (!update.prepared() || !insert.prepared() || !remove.prepared()) return fail();
    const auto bind = [](sqlite3_stmt* s, const std::string& key, const std::optional<Value>& change) {
        sqlite3_reset(s);
        int rc = sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (!change) return rc;
        if (rc == SQLITE_OK) rc = sqlite3_bind_text(s, 2, typeName(*change), -1, SQLITE_STATIC);
        if (rc != SQLITE_OK) return rc;
        if (const int32_t* i = std::get_if<int32_t>(&*change)) return sqlite3_bind_int(s, 3, *i);
        if (const float* f = std::get_if<float>(&*change)) return sqlite3_bind_double(s, 3, static_cast<double>(*f));
        const std::string& text = std::get<std::string>(*change);
        return sqlite3_bind_text(s, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    };
    for (const auto& [key, change] : pending_) {
        sqlite3_stmt* first = change ? update.get() : remove.get();
        if (bind(first, key, change) != SQLITE_OK || sqlite3_step(first) != SQLITE_DONE) return fail();
        if (!change || sqlite3_changes(db_) > 0) continue;
        if (bind(insert.get(), key, change) != SQLITE_OK || sqlite3_step(insert.get()) != SQLITE_DONE) return fail();
    }
    if (simulateWriteFailure_) {
        failure = "simulated write failure (database or disk is full)";
        return false;
    }
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail();
    return true;
}

void SettingsStore::startCheckpointer() {
    Statement size(db_, "PRAGMA page_size");
    if (size.prepared() && sqlite3_step(size.get()) == SQLITE_ROW) pageSize_ = sqlite3_column_int(size.get(), 0);
    sqlite3_wal_hook(db_, &SettingsStore::onCommit, this);
    checkpointer_ = std::make_unique<WalCheckpointer>(path_);
    if (!checkpointer_->ok()) checkpointer_.reset();
}

int SettingsStore::onCommit(void* self, sqlite3*, const char*, int logFrames) {
    auto* store = static_cast<SettingsStore*>(self);
    store->logFrames_ = logFrames;
    store->logPeakBytes_ = std::max(store->logPeakBytes_, store->logBytes());
    return SQLITE_OK;
}

int64_t SettingsStore::logBytes() const {
    // The log's header, then each frame's header and page.
    constexpr int64_t HEADER = 32, FRAME_HEADER = 24;
    return logFrames_ > 0 ? HEADER + int64_t{logFrames_} * (pageSize_ + FRAME_HEADER) : 0;
}

void SettingsStore::checkpoint() {
    if (!db_ || path_.empty() || readOnly_ || sandboxed_) return;
    checkpointedFrames_ = logFrames_;
    if (checkpointer_) {
        reportCheckpointFailure();
        if (checkpointer_->start()) ++checkpointsStarted_;
        return;
    }
    ++checkpointsStarted_;
    if (sqlite3_exec(db_, "PRAGMA wal_checkpoint(PASSIVE)", nullptr, nullptr, nullptr) != SQLITE_OK)
        Log::warn("settings: checkpoint of {} failed: {}", path_, sqlite3_errmsg(db_));
}

void SettingsStore::quietMoment() {
    // Until the next commit the count is the one the last checkpoint folded.
    if (logFrames_ != checkpointedFrames_ && logBytes() >= checkpointLogBytes_ && !isCheckpointRunning()) checkpoint();
}

void SettingsStore::waitForCheckpoint() {
    if (checkpointer_) checkpointer_->wait();
}

bool SettingsStore::isCheckpointRunning() const { return checkpointer_ && checkpointer_->running(); }

void SettingsStore::reportCheckpointFailure() {
    if (!checkpointer_) return;
    const std::string failure = checkpointer_->takeFailure();
    if (failure.empty()) return;
    // A checkpoint that fails tends to fail at every line after: once is enough to know.
    if (checkpointFailures_++ == 0)
        Log::warn("settings: checkpoint of {} failed: {}; the log grows until one succeeds (said once)", path_, failure);
}

}  // namespace zv
