/*
 * Keeps accounts, scores, achievements, saved games, friends, pictures and analytics events in one
 * SQLite database. Operations on them hand a lambda to transaction(): a read runs it on the
 * caller's thread over a pooled connection, a write queues it for the single writer thread and
 * waits. That thread gathers queued writes into one transaction, gives each its own savepoint, and
 * answers them after the common commit. exec(), prepare() and conn() find their connection through
 * a thread-local pointer, so a Lease or a Using has to be alive before they are called. The pool
 * is guarded by poolMutex_, the write queue, its holds and its counts by queueMutex_.
 */
#include "SqliteStorage.h"

#include "ScoreWindow.h"

#include "Migrations.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>

namespace zv::server {

// A kept statement in use: bound by position from 1, stepped, read by column from 0, and reset (its
// bindings cleared) when it goes, so that the next use starts clean.
class SqliteStorage::Statement {
public:
    // Borrows s without owning it. Two live Statements for the same SQL on one connection share a
    // single sqlite3_stmt, and with it cursor and bindings, so one has to end before the next
    // begins.
    Statement(sqlite3* db, sqlite3_stmt* s) : db_(db), s_(s) {}
    // The codes returned here are ignored: sqlite3_reset only repeats the error of the last step,
    // which step() or run() has already thrown or turned into false.
    ~Statement() {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
    // A copy's destructor would reset the statement while the other object was still reading rows
    // from it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // A plain int or bool converts equally well to int64_t and double, so the call would be
    // ambiguous; that is why callers write int64_t{...} around such values.
    Statement& bind(int i, int64_t v) { return check(sqlite3_bind_int64(s_, i, v)); }
    Statement& bind(int i, double v) { return check(sqlite3_bind_double(s_, i, v)); }
    // SQLITE_TRANSIENT makes SQLite take its own copy at once, so v may be a temporary that is
    // gone before the statement is stepped.
    Statement& bind(int i, const std::string& v) {
        return check(sqlite3_bind_text(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // Has a name of its own because a std::string given to bind() or with() is stored as text;
    // picture and saved-game data go in as blobs.
    Statement& bindBytes(int i, const std::string& v) {
        return check(sqlite3_bind_blob(s_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
    }
    // Binds values to 1, 2, ... in order.
    template <typename... Values>
    Statement& with(const Values&... values) {
        // The fold over the comma operator runs left to right, so with(a, b, c) binds a to 1, b to
        // 2 and c to 3. Later positions may still be bound by hand after it.
        int i = 0;
        (bind(++i, values), ...);
        return *this;
    }

    // True while there is a row to read.
    bool step() {
        // Anything but a row or the end is thrown, so a loop over step() can't mistake an error
        // for the end of the rows.
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    // Runs a statement that returns no row; false when it broke a UNIQUE constraint (nothing written).
    bool run() {
        // The extended code tells a UNIQUE clash from the other constraint failures, such as a
        // foreign key or primary key, which are thrown. A caller that can meet a clash has to look
        // at the result, since false raises nothing.
        int rc = sqlite3_step(s_);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) return true;
        if (sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE) return false;
        throw StorageError(std::string("sqlite: ") + sqlite3_errmsg(db_));
    }
    int64_t integer(int c) { return sqlite3_column_int64(s_, c); }
    double real(int c) { return sqlite3_column_double(s_, c); }
    // sqlite3_column_text has to come before sqlite3_column_bytes: it may convert the value, and
    // the length must be that of the converted text. NULL becomes an empty string. The text is
    // copied because SQLite's pointer dies with the next step or reset.
    std::string text(int c) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s_, c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }
    // SQLite gives a null pointer for a blob of no bytes as well as for NULL, so both read as an
    // empty string.
    std::string bytes(int c) {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(s_, c));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(s_, c))) : std::string();
    }

private:
    Statement& check(int rc) {
        if (rc != SQLITE_OK) throw StorageError(std::string("sqlite: bind: ") + sqlite3_errmsg(db_));
        return *this;
    }
    // Neither pointer is released here: the statement belongs to its connection's statements map
    // or, in topScoresPlan, to a unique_ptr.
    sqlite3* db_;
    sqlite3_stmt* s_;
};

namespace {

// Where a Race-like board puts "no value": after every real one.
constexpr int64_t NO_VALUE_KEY = std::numeric_limits<int64_t>::max() / 2;

// Turns a score into a key where smaller is better on either kind of board, so that one ORDER BY
// serves both. With lowerIsBetter, 95 stays 95; otherwise 1200 becomes -1200 and sorts ahead of
// -900. The zero check comes first, or a zero on a lower-is-better board would lead it.
int64_t sortKey(const BoardOrder& board, int64_t value) {
    if (board.zeroMeansNone && value == 0) return NO_VALUE_KEY;
    return board.lowerIsBetter ? value : -value;
}

// The first query of each operation on an existing account; no row means Outcome::Unauthorized.
constexpr const char* SELECT_CALLER = "SELECT id FROM players WHERE token_hash = ?";
// readAccount reads these columns by position, so the two change together. COALESCE is there
// because createAccount inserts no name.
constexpr const char* SELECT_ACCOUNT =
    "SELECT p.id, COALESCE(p.name, ''), p.friend_code, p.character_id, "
    "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id), p.analytics_allowed, p.created_ms "
    "FROM players p WHERE p.id = ?";

// The key, then the time, then the player id make a total order: of two equal scores the earlier
// one leads, and no two rows tie. RANK_OF compares the same three columns, so a row's place here
// equals its rank; a change to one order has to be made in all of them.
constexpr const char* TOP_SCORES =
    "SELECT s.value, p.id, COALESCE(p.name, ''), p.character_id, "
    "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM scores s JOIN players p ON p.id = s.player_id WHERE s.board = ? "
    "ORDER BY s.sort_key, s.updated_ms, s.player_id LIMIT ?";
// The row comparison goes column by column: for a caller at (-1200, 50, 7), the row (-1200, 40, 9)
// comes before, as 40 < 50. The descending order makes LIMIT keep the rows nearest to the caller
// and not the top of the board.
constexpr const char* SCORES_BEFORE =
    "SELECT s.value, p.id, COALESCE(p.name, ''), p.character_id, "
    "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.board = ? AND (s.sort_key, s.updated_ms, s.player_id) < (?, ?, ?) "
    "ORDER BY s.sort_key DESC, s.updated_ms DESC, s.player_id DESC LIMIT ?";
// The mirror of SCORES_BEFORE: here ascending order already puts the nearest row first.
constexpr const char* SCORES_AFTER =
    "SELECT s.value, p.id, COALESCE(p.name, ''), p.character_id, "
    "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.board = ? AND (s.sort_key, s.updated_ms, s.player_id) > (?, ?, ?) "
    "ORDER BY s.sort_key, s.updated_ms, s.player_id LIMIT ?";
// An accepted friendship has a row in each direction, so looking at the caller's side alone finds
// every friend. The caller's own row is added by the first half of the OR.
constexpr const char* FRIEND_SCORES =
    "SELECT s.value, p.id, COALESCE(p.name, ''), p.character_id, "
    "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM scores s JOIN players p ON p.id = s.player_id "
    "WHERE s.board = ? AND (s.player_id = ? OR s.player_id IN "
    "(SELECT friend_id FROM friends WHERE player_id = ? AND accepted = 1)) "
    "ORDER BY s.sort_key, s.updated_ms, s.player_id";
// Gives the stored sort_key and updated_ms as well as the value, since RANK_OF and the neighbour
// queries need the exact triple of the row.
constexpr const char* OWN_SCORE =
    "SELECT value, sort_key, updated_ms FROM scores WHERE board = ? AND player_id = ?";
// Counts the rows strictly ahead of a position, so callers add 1: three rows ahead make rank 4.
// The player's own row is not less than itself and isn't counted.
constexpr const char* RANK_OF =
    "SELECT COUNT(*) FROM scores WHERE board = ? AND (sort_key, updated_ms, player_id) < (?, ?, ?)";

// Friendships as the asking side sees them: accepted = 1 gives friends, accepted = 0 the requests
// still waiting for an answer.
constexpr const char* FRIEND_ROWS_OUT =
    "SELECT p.id, COALESCE(p.name, ''), p.character_id, EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM friends f JOIN players p ON p.id = f.friend_id WHERE f.player_id = ? AND f.accepted = ? "
    "ORDER BY f.created_ms, p.id";
// The opposite direction: joins on the player who asked, for requests to the caller that are still
// open.
constexpr const char* FRIEND_ROWS_IN =
    "SELECT p.id, COALESCE(p.name, ''), p.character_id, EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
    "FROM friends f JOIN players p ON p.id = f.player_id WHERE f.friend_id = ? AND f.accepted = 0 "
    "ORDER BY f.created_ms, p.id";

}  // namespace

// The connection a thread's current call uses, with the storage it belongs to: several storages may
// live in one process (the tests), and a call of one never runs inside a call of another.
namespace {
// Both stay null on a thread outside a call, which conn() turns into an error.
thread_local const SqliteStorage* currentOwner = nullptr;
thread_local void* currentConnection = nullptr;
}  // namespace

// Makes c the calling thread's connection for as long as it lives.
class SqliteStorage::Using {
public:
    // Remembers the pair that was current and puts it back at the end, so a Using inside another
    // leaves the outer one working.
    Using(const SqliteStorage* owner, Connection* c)
        : owner_(currentOwner), connection_(currentConnection) {
        currentOwner = owner;
        currentConnection = c;
    }
    ~Using() {
        currentOwner = owner_;
        currentConnection = connection_;
    }
    Using(const Using&) = delete;
    Using& operator=(const Using&) = delete;

private:
    const SqliteStorage* owner_;
    void* connection_;
};

// A connection taken from the storage for one call and given back when the call ends.
class SqliteStorage::Lease {
public:
    // The members are initialised in the order they are declared, so connection_ is filled before
    // using_ takes its address.
    explicit Lease(SqliteStorage& s) : storage_(s), connection_(s.acquire()), using_(&s, connection_.get()) {}
    // From here another thread may take the connection, so a call's Statements have to be gone by
    // now. Declare the Lease before them: locals are destroyed in reverse order.
    ~Lease() { storage_.release(std::move(connection_)); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

private:
    SqliteStorage& storage_;
    std::unique_ptr<Connection> connection_;
    Using using_;
};

// Statements go first, because sqlite3_close refuses to close a connection that still has some. A
// null db, left by a failed open, is a harmless no-op for it.
SqliteStorage::Connection::~Connection() {
    for (auto& [sql, s] : statements) sqlite3_finalize(s);
    sqlite3_close(db);
}

// SQLITE_OPEN_NOMUTEX leaves the connection without a lock of its own, so only one thread may use
// it at a time; the pool hands each connection to one Lease.
std::unique_ptr<SqliteStorage::Connection> SqliteStorage::open() {
    auto c = std::make_unique<Connection>();
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path_.c_str(), &c->db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and the message is read from it;
        // c's destructor then closes it. Without a handle there was no memory for one.
        std::string why = c->db ? sqlite3_errmsg(c->db) : "out of memory";
        throw StorageError("sqlite: cannot open " + path_ + ": " + why);
    }
    sqlite3_extended_result_codes(c->db, 1);
    // A lock held by another connection is waited for up to 5000 ms before a statement fails as
    // busy.
    sqlite3_busy_timeout(c->db, 5000);
    // The connection isn't in any Lease yet, so it is made current here for the exec calls below.
    Using use(this, c.get());
    // With a write-ahead log, readers go on while the writer commits, which the split between
    // pooled reads and one writer counts on. A memory database can't use one.
    if (!memory_) exec("PRAGMA journal_mode = WAL");
    // Unlike the journal mode, which the file remembers, this setting and the next last only as
    // long as the connection, so each new one sets them again.
    exec("PRAGMA synchronous = NORMAL");
    // SQLite doesn't enforce foreign keys unless a connection asks; without this, deleteAccount
    // would leave the player's other rows behind.
    exec("PRAGMA foreign_keys = ON");
    return c;
}

// Takes an idle connection or opens another; for a file there is no upper bound. Each connection
// to ":memory:" would be a separate empty database, so there the only one is waited for, and a
// thread that already holds it must not ask again: it would wait for itself.
std::unique_ptr<SqliteStorage::Connection> SqliteStorage::acquire() {
    std::unique_lock lock(poolMutex_);
    if (memory_) poolFreed_.wait(lock, [&] { return !idle_.empty(); });
    if (!idle_.empty()) {
        // The one given back last is taken first, and brings the statements it has already
        // prepared.
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    // Counted under the lock, but opened outside it, so that a slow open doesn't hold up threads
    // giving connections back. A failed open takes the count back.
    opened_++;
    lock.unlock();
    try {
        return open();
    } catch (...) {
        std::lock_guard again(poolMutex_);
        opened_--;
        throw;
    }
}

// Connections are kept open for the next call, with their prepared statements.
void SqliteStorage::release(std::unique_ptr<Connection> c) {
    if (!c) return;
    {
        std::lock_guard lock(poolMutex_);
        idle_.push_back(std::move(c));
    }
    poolFreed_.notify_one();
}

// Also catches a thread that is inside a call of a different storage: it gets an error and not the
// other database's connection.
SqliteStorage::Connection& SqliteStorage::conn() {
    if (currentOwner != this || !currentConnection) throw StorageError("sqlite: no connection for this call");
    return *static_cast<Connection*>(currentConnection);
}

// The schema is brought up to date on the first connection before the writer thread exists, so no
// call can meet an old one. The thread starts last: if opening or migrating throws, there is
// nothing to join.
SqliteStorage::SqliteStorage(const std::string& path, WriteBatching batching)
    : path_(path), memory_(path == ":memory:"), batching_(batching) {
    // With 0, writerLoop would take no job from a waiting queue and spin forever.
    if (batching_.maxWrites == 0) batching_.maxWrites = 1;
    auto first = open();
    {
        Using use(this, first.get());
        migrate();
    }
    opened_ = 1;
    // For a memory database this is the one connection that acquire() will ever hand out.
    idle_.push_back(std::move(first));
    writer_ = std::thread([this] { writerLoop(); });
}

// stopping_ is set under the lock so that the writer can't miss it between testing its condition
// and going to sleep. join() then lasts until the queue is empty.
SqliteStorage::~SqliteStorage() {
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    writerWake_.notify_one();
    writer_.join();
}

// Reads the message of the thread's current connection, so it has to be called before another
// SQLite call on it replaces the message. It doesn't return.
void SqliteStorage::fail(const char* what) {
    throw StorageError(std::string("sqlite: ") + what + ": " + sqlite3_errmsg(db()));
}

void SqliteStorage::exec(const std::string& sql) {
    if (sqlite3_exec(db(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail("exec");
}

// Looks sql up among the connection's own statements and compiles it only the first time. Only a
// successful compile is kept, so a failure leaves no null entry behind.
SqliteStorage::Statement SqliteStorage::prepare(const char* sql) {
    auto it = conn().statements.find(sql);
    if (it == conn().statements.end()) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db(), sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK) fail("prepare");
        it = conn().statements.emplace(sql, s).first;
    }
    return Statement(db(), it->second);
}

// Runs body in a transaction and returns its result. Only an exception undoes its writes: an
// Outcome such as Taken or Refused is an ordinary result and is committed, so body has to return
// it before writing anything that should not stay. A write's body may run more than once, so it
// must change nothing outside the database.
template <typename F>
auto SqliteStorage::transaction(bool write, F&& body) {
    if (write) {
        // Run again from the start when the batch has to be (see runBatch), so the last run's result wins.
        std::optional<decltype(body())> result;
        runWrite([&] { result.emplace(body()); });
        // runWrite throws if the write failed, so result is set by the time this line is reached.
        return std::move(*result);
    }
    Lease lease(*this);
    // The first SELECT fixes the snapshot for the whole body, so a caller's rank and neighbours
    // come from the same state of the board even while the writer commits.
    exec("BEGIN");
    try {
        auto result = body();
        exec("COMMIT");
        return result;
    } catch (...) {
        // Calls SQLite directly, since a failing exec() would throw and replace the exception
        // being passed on.
        sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

// The job lives on this stack and the queue holds only its address, so the function may not leave
// before the answer. It must not be called from inside a write's body: the writer thread would
// wait for itself.
void SqliteStorage::runWrite(const std::function<void()>& work) {
    WriteJob job;
    job.work = &work;
    std::future<void> answered = job.answered.get_future();
    {
        std::lock_guard lock(queueMutex_);
        // Thrown before the job is queued, so no pointer to it stays behind.
        if (stopping_) throw StorageError("sqlite: the storage is closing");
        queue_.push_back(&job);
    }
    writerWake_.notify_one();
    queuedChanged_.notify_all();
    // Throws again, on this thread, whatever made the write fail.
    answered.get();
}

// Holds queueMutex_ except while a batch runs, so new writes queue up behind a slow commit and
// form the next batch.
void SqliteStorage::writerLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        // stopping_ outweighs a hold, otherwise closing the storage under one would never end.
        writerWake_.wait(lock, [&] { return stopping_ || (!queue_.empty() && holds_ == 0); });
        // The writes already asked still run when the storage closes: their callers are waiting.
        if (queue_.empty()) return;
        // Oldest first: with maxWrites 4 and ten writes waiting, the batches are 4, 4 and 2 unless
        // the time bound cuts one short.
        size_t n = std::min(queue_.size(), batching_.maxWrites);
        std::vector<WriteJob*> jobs(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));
        lock.unlock();
        runBatch(std::move(jobs));
        lock.lock();
    }
}

// Runs the jobs in one transaction, so that they share the cost of a single commit. Each job ends
// in one of three ways: it is refused with its own exception, moved to later unanswered, or left
// in jobs and answered once the commit has succeeded.
void SqliteStorage::runBatch(std::vector<WriteJob*> jobs) {
    std::vector<WriteJob*> later;  // past the batch's time bound: back to the front of the queue
    int64_t failed = 0;
    // Once a job is answered its caller may return and destroy it, so j must not be touched
    // afterwards; the loop below takes it out of jobs first.
    auto refuse = [&](WriteJob* j, const std::exception_ptr& error) {
        j->answered.set_exception(error);
        failed++;
    };
    // From here on, jobs holds the writes not yet answered.
    std::optional<Lease> lease;
    try {
        lease.emplace(*this);
        // Taken once and not again for a rerun, so the time bound covers the batch as a whole.
        auto started = std::chrono::steady_clock::now();
        bool again = true;
        while (again && !jobs.empty()) {
            again = false;
            // Takes the write lock at the start, so that a wait for it happens here and not
            // halfway through, when a write's read has to become a write.
            exec("BEGIN IMMEDIATE");
            for (size_t i = 0; i < jobs.size();) {
                auto spent = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - started).count();
                // i > 0 lets at least one write through, so a slow one can't stop the queue;
                // maxMicros of 0 turns the bound off. With maxMicros 2000 and five jobs, if 2100
                // have passed after the third, three are committed and two go to later.
                if (i > 0 && batching_.maxMicros > 0 && spent >= batching_.maxMicros) {
                    later.assign(jobs.begin() + static_cast<std::ptrdiff_t>(i), jobs.end());
                    jobs.resize(i);
                    break;
                }
                WriteJob* j = jobs[i];
                try {
                    // The savepoint lets one write fail without undoing those before it. RELEASE
                    // only folds it into the batch's transaction; nothing is committed yet.
                    exec("SAVEPOINT request");
                    (*j->work)();
                    exec("RELEASE request");
                    // Moves on only after a success: a failed job is erased, which brings the next
                    // one to index i.
                    i++;
                } catch (...) {
                    jobs.erase(jobs.begin() + static_cast<std::ptrdiff_t>(i));
                    refuse(j, std::current_exception());
                    // Autocommit is back on only when no transaction is open. The failed job has
                    // already left jobs, so each rerun has one write fewer and the loop ends.
                    if (sqlite3_get_autocommit(db())) {
                        // SQLite ended the whole transaction (a full disk, an I/O error): the writes
                        // before this one went with it, and run again in a new one.
                        again = true;
                        break;
                    }
                    // ROLLBACK TO undoes the work but keeps the savepoint open, so RELEASE has to
                    // follow it. Neither goes through exec(), which could throw out of this
                    // handler.
                    sqlite3_exec(db(), "ROLLBACK TO request", nullptr, nullptr, nullptr);
                    sqlite3_exec(db(), "RELEASE request", nullptr, nullptr, nullptr);
                }
            }
        }
        // With every write refused there is nothing to commit, and the transaction, if still open,
        // is just ended.
        if (!jobs.empty()) exec("COMMIT");
        else if (!sqlite3_get_autocommit(db())) exec("ROLLBACK");
    } catch (...) {
        // No connection, no transaction or no commit: none of these writes is durable, so each answers
        // the failure, never a success.
        if (lease && !sqlite3_get_autocommit(db())) sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
        std::exception_ptr error = std::current_exception();
        // Jobs in later aren't refused with these: they go back to the queue and get another try.
        for (WriteJob* j : jobs) refuse(j, error);
        // Emptied so that the refused jobs are neither counted as committed nor answered a second
        // time below.
        jobs.clear();
    }
    // The connection goes back before anyone is answered, so a caller's next read can use it at
    // once.
    lease.reset();
    {
        // Counted before the answers, so a caller that asks writeCounts() after its write finds it
        // included.
        std::lock_guard lock(queueMutex_);
        counts_.commits += jobs.empty() ? 0 : 1;
        counts_.committed += static_cast<int64_t>(jobs.size());
        counts_.failed += failed;
        // Put in front of writes that came in meanwhile, which keeps the order of arrival. No
        // wake-up is needed: writerLoop tests the queue again before it sleeps.
        queue_.insert(queue_.begin(), later.begin(), later.end());
    }
    for (WriteJob* j : jobs) j->answered.set_value();
}

WriteCounts SqliteStorage::writeCounts() {
    std::lock_guard lock(queueMutex_);
    return counts_;
}

// While a hold exists the writer starts no new batch, though one already running goes on. It is a
// count, so holds may overlap. The holding thread must not write itself: it would wait for a batch
// that its own hold prevents.
SqliteStorage::WriteHold::WriteHold(SqliteStorage& s) : storage_(s) {
    std::lock_guard lock(storage_.queueMutex_);
    storage_.holds_++;
}

SqliteStorage::WriteHold::~WriteHold() {
    {
        std::lock_guard lock(storage_.queueMutex_);
        storage_.holds_--;
    }
    storage_.writerWake_.notify_one();
}

// Returns once at least n writes wait together, so that releasing the hold makes them one batch if
// the bounds allow. The writes have to come from other threads.
void SqliteStorage::WriteHold::awaitQueued(size_t n) {
    std::unique_lock lock(storage_.queueMutex_);
    storage_.queuedChanged_.wait(lock, [&] { return storage_.queue_.size() >= n; });
}

// Applies the migrations newer than the recorded version, each in its own transaction along with
// its record, so a failure keeps the earlier ones and the next start goes on from there. Versions
// are taken to run from 1 to the list's size: of seven, a database at 5 gets 6 and 7, and one at 8
// is turned away.
void SqliteStorage::migrate() {
    exec(MIGRATIONS_TABLE_SQL);
    int applied = 0;
    {
        // Its own block ends the query before the migrations change tables. An empty table gives
        // 0, so that every migration runs.
        Statement s = prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        if (s.step()) applied = static_cast<int>(s.integer(0));
    }
    const auto& all = migrations();
    if (applied > static_cast<int>(all.size()))
        throw StorageError("sqlite: the database's schema (version " + std::to_string(applied) +
                           ") is newer than this server's (" + std::to_string(all.size()) + ")");
    for (const Migration& m : all) {
        if (m.version <= applied) continue;
        exec("BEGIN IMMEDIATE");
        try {
            for (const std::string& statement : m.statements(SqlDialect::Sqlite)) exec(statement);
            // Julian day 2440587.5 is the start of Unix time and a day has 86400000 ms, so one day
            // after it gives 86400000.
            prepare("INSERT INTO schema_migrations (version, name, applied_ms) "
                    "VALUES (?, ?, CAST((julianday('now') - 2440587.5) * 86400000 AS INTEGER))")
                .with(int64_t{m.version}, std::string(m.name))
                .run();
            exec("COMMIT");
        } catch (...) {
            sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

// Goes through the pool as a read does, so true says that a connection can be had and answers, but
// nothing about the writer thread.
bool SqliteStorage::ping() {
    try {
        Lease lease(*this);
        Statement s = prepare("SELECT 1");
        return s.step() && s.integer(0) == 1;
    } catch (const StorageError&) {
        return false;
    }
}

namespace {

// Reads the id while the temporary statement passed in is still alive; it is reset at the end of
// the caller's full expression. requestFriend uses it for a friend code too.
template <typename Stmt>
std::optional<PlayerId> findCaller(Stmt&& s) {
    if (!s.step()) return std::nullopt;
    return s.integer(0);
}

// Needs a step() that returned true, as the other row readers do; the positions are those of
// SELECT_ACCOUNT.
template <typename Stmt>
Account readAccount(Stmt& s) {
    Account a;
    a.id = s.integer(0);
    a.name = s.text(1);
    a.friendCode = s.text(2);
    a.character = static_cast<int32_t>(s.integer(3));
    a.hasPicture = s.integer(4) != 0;
    a.analyticsAllowed = s.integer(5) != 0;
    a.createdMs = s.integer(6);
    return a;
}

// Shared by the score queries, which therefore all list the same five columns first to last. rank
// isn't among them and is left to the caller.
template <typename Stmt>
ScoreEntry readScore(Stmt& s) {
    ScoreEntry e;
    e.value = s.integer(0);
    e.playerId = s.integer(1);
    e.name = s.text(2);
    e.character = static_cast<int32_t>(s.integer(3));
    e.hasPicture = s.integer(4) != 0;
    return e;
}

// The positions are those of FRIEND_ROWS_OUT and FRIEND_ROWS_IN.
template <typename Stmt>
FriendEntry readFriend(Stmt& s) {
    FriendEntry f;
    f.playerId = s.integer(0);
    f.name = s.text(1);
    f.character = static_cast<int32_t>(s.integer(2));
    f.hasPicture = s.integer(3) != 0;
    return f;
}

}  // namespace

// --- accounts ---

Result<Account> SqliteStorage::createAccount(const std::string& tokenHash, const std::string& friendCode,
                                             int64_t nowMs) {
    return transaction(true, [&]() -> Result<Account> {
        bool made = prepare("INSERT INTO players (token_hash, friend_code, created_ms) VALUES (?, ?, ?)")
                        .with(tokenHash, friendCode, nowMs)
                        .run();
        // A UNIQUE clash has inserted nothing, so the caller can try again with other values.
        if (!made) return {Outcome::Taken, {}};
        Statement s = prepare(SELECT_ACCOUNT);
        // The last row id belongs to the connection, which only this write is using, so it is the
        // row inserted just above.
        s.with(int64_t{sqlite3_last_insert_rowid(db())});
        if (!s.step()) fail("account just made");
        return {Outcome::Ok, readAccount(s)};
    });
}

Result<Account> SqliteStorage::account(const std::string& tokenHash) {
    return transaction(false, [&]() -> Result<Account> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        Statement s = prepare(SELECT_ACCOUNT);
        s.with(*me);
        if (!s.step()) return {Outcome::Unauthorized, {}};
        return {Outcome::Ok, readAccount(s)};
    });
}

// The old hash matches nothing once this is committed. A new hash that is already in use is thrown
// as an error and not answered as Taken, and the savepoint undoes the write.
Outcome SqliteStorage::rotateToken(const std::string& tokenHash, const std::string& newTokenHash) {
    return transaction(true, [&] {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return Outcome::Unauthorized;
        if (!prepare("UPDATE players SET token_hash = ? WHERE id = ?").with(newTokenHash, *me).run())
            fail("token hash taken");
        return Outcome::Ok;
    });
}

Result<Account> SqliteStorage::updateProfile(const std::string& tokenHash, const ProfileChange& change) {
    return transaction(true, [&]() -> Result<Account> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        if (change.name && change.nameKey) {
            // The name goes first because it alone can end in Taken: returned at this point, the
            // answer leaves the character and the analytics choice as they were.
            bool written = prepare("UPDATE players SET name = ?, name_key = ? WHERE id = ?")
                               .with(*change.name, *change.nameKey, *me)
                               .run();
            if (!written) return {Outcome::Taken, {}};
        }
        // An absent field means no change, so each one present gets an update of its own.
        if (change.character)
            prepare("UPDATE players SET character_id = ? WHERE id = ?").with(int64_t{*change.character}, *me).run();
        if (change.analyticsAllowed)
            prepare("UPDATE players SET analytics_allowed = ? WHERE id = ?")
                .with(int64_t{*change.analyticsAllowed ? 1 : 0}, *me)
                .run();
        Statement s = prepare(SELECT_ACCOUNT);
        s.with(*me);
        if (!s.step()) fail("account just changed");
        return {Outcome::Ok, readAccount(s)};
    });
}

// A second call with the same token finds no player and answers Unauthorized, not Ok.
Outcome SqliteStorage::deleteAccount(const std::string& tokenHash) {
    return transaction(true, [&] {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return Outcome::Unauthorized;
        // The foreign keys cascade to every row that names the player, on either side of a friendship.
        prepare("DELETE FROM players WHERE id = ?").with(*me).run();
        return Outcome::Ok;
    });
}

// --- leaderboards ---

Result<ScoreSubmission> SqliteStorage::submitScore(const std::string& tokenHash, const BoardOrder& board,
                                                   int64_t value, int64_t nowMs) {
    // Keeps a player's best score for each board and answers its rank, whether or not this value
    // improved on it.
    return transaction(true, [&]() -> Result<ScoreSubmission> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        ScoreSubmission out;
        int64_t key = sortKey(board, value);
        int64_t storedKey = 0, storedMs = 0;
        {
            Statement s = prepare(OWN_SCORE);
            s.with(board.name, *me);
            if (s.step()) {
                out.best = s.integer(0);
                storedKey = s.integer(1);
                storedMs = s.integer(2);
                // Strictly smaller: repeating the best score keeps its older time, and so its
                // place ahead of later equals. On a higher-is-better board 1200 against a stored
                // 900 compares -1200 < -900 and improves.
                out.improved = key < storedKey;
            } else {
                out.improved = true;
            }
        }
        if (out.improved) {
            // One row for each board and player: a better score replaces the old one, time
            // included.
            prepare("INSERT INTO scores (board, player_id, value, sort_key, updated_ms) VALUES (?, ?, ?, ?, ?) "
                    "ON CONFLICT (board, player_id) DO UPDATE SET value = excluded.value, "
                    "sort_key = excluded.sort_key, updated_ms = excluded.updated_ms")
                .with(board.name, *me, value, key, nowMs)
                .run();
            // The rank below is looked up by these, so they have to describe the row as it is now
            // stored.
            out.best = value;
            storedKey = key;
            storedMs = nowMs;
        }
        Statement r = prepare(RANK_OF);
        r.with(board.name, storedKey, storedMs, *me);
        // COUNT gives a row even for an empty result, so the rank is the number of better rows
        // plus 1.
        out.rank = r.step() ? r.integer(0) + 1 : 0;
        return {Outcome::Ok, out};
    });
}

// The token only has to belong to an account; the rows don't depend on whose it is. SQLite takes a
// negative LIMIT as no limit, so limit has to be 0 or more to bound the list.
Result<std::vector<ScoreEntry>> SqliteStorage::topScores(const std::string& tokenHash, const BoardOrder& board,
                                                         int limit) {
    return transaction(false, [&]() -> Result<std::vector<ScoreEntry>> {
        if (!findCaller(prepare(SELECT_CALLER).with(tokenHash))) return {Outcome::Unauthorized, {}};
        std::vector<ScoreEntry> out;
        Statement s = prepare(TOP_SCORES);
        s.with(board.name, int64_t{limit});
        while (s.step()) {
            out.push_back(readScore(s));
            // Read after the push, so the first row gets 1.
            out.back().rank = static_cast<int64_t>(out.size());
        }
        return {Outcome::Ok, out};
    });
}

// Finds the caller's position, counts its rank, fetches neighbours on both sides and leaves the
// choice among them to scoreWindow.
Result<std::vector<ScoreEntry>> SqliteStorage::scoresAround(const std::string& tokenHash, const BoardOrder& board,
                                                            int count) {
    return transaction(false, [&]() -> Result<std::vector<ScoreEntry>> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        int64_t key = 0, ms = 0;
        {
            Statement s = prepare(OWN_SCORE);
            s.with(board.name, *me);
            // Having no score on the board is not an error: the answer is Ok with an empty list.
            if (!s.step()) return {Outcome::Ok, {}};
            key = s.integer(1);
            ms = s.integer(2);
        }
        int64_t rank = 0;
        {
            Statement r = prepare(RANK_OF);
            r.with(board.name, key, ms, *me);
            rank = r.step() ? r.integer(0) + 1 : 1;
        }
        auto fetch = [&](const char* sql) {
            std::vector<ScoreEntry> rows;
            Statement s = prepare(sql);
            // count - 1 rows is the most one side can have to supply: with count 5 and the caller
            // in first place, all four others come from below. count has to be at least 1, since
            // LIMIT -1 would mean no limit.
            s.with(board.name, key, ms, *me, int64_t{count - 1});
            while (s.step()) rows.push_back(readScore(s));
            return rows;
        };
        std::vector<ScoreEntry> before = fetch(SCORES_BEFORE), after = fetch(SCORES_AFTER);
        // Lists the same columns as the neighbour queries, so that readScore fits the caller's row
        // too.
        Statement own = prepare("SELECT s.value, p.id, COALESCE(p.name, ''), p.character_id, "
                                "EXISTS (SELECT 1 FROM pictures WHERE player_id = p.id) "
                                "FROM scores s JOIN players p ON p.id = s.player_id "
                                "WHERE s.board = ? AND s.player_id = ?");
        own.with(board.name, *me);
        std::optional<ScoreEntry> mine;
        if (own.step()) mine = readScore(own);
        return {Outcome::Ok, scoreWindow(before, mine, after, rank, count)};
    });
}

// The ranks count places among the caller and their friends, not on the whole board.
Result<std::vector<ScoreEntry>> SqliteStorage::friendScores(const std::string& tokenHash, const BoardOrder& board) {
    return transaction(false, [&]() -> Result<std::vector<ScoreEntry>> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        std::vector<ScoreEntry> out;
        Statement s = prepare(FRIEND_SCORES);
        s.with(board.name, *me, *me);
        while (s.step()) {
            out.push_back(readScore(s));
            out.back().rank = static_cast<int64_t>(out.size());
        }
        return {Outcome::Ok, out};
    });
}

// Returns SQLite's plan for the very text topScores runs, one step a line, so it shows whether an
// index serves the ordering.
std::string SqliteStorage::topScoresPlan(const BoardOrder& board, int limit) {
    Lease lease(*this);
    sqlite3_stmt* raw = nullptr;
    std::string sql = std::string("EXPLAIN QUERY PLAN ") + TOP_SCORES;
    if (sqlite3_prepare_v2(db(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) fail("explain");
    // This statement isn't in the connection's cache and has to be finalized here. It is declared
    // before plan so that plan's reset runs first, on a statement that still exists.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(raw, sqlite3_finalize);
    Statement plan(db(), raw);
    plan.with(board.name, int64_t{limit});
    std::string out;
    while (plan.step()) out += plan.text(3) + "\n";
    return out;
}

// --- achievements ---

Result<AchievementState> SqliteStorage::reportAchievement(const std::string& tokenHash,
                                                          const AchievementReport& report, int64_t nowMs) {
    // Merges a report into the stored progress, which never goes down: an older or repeated report
    // leaves steps and percent where they were.
    return transaction(true, [&]() -> Result<AchievementState> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        AchievementState st;
        st.id = report.id;
        bool known = false;
        {
            Statement s = prepare("SELECT percent, steps, target, done FROM achievements "
                                  "WHERE player_id = ? AND achievement = ?");
            s.with(*me, report.id);
            if (s.step()) {
                known = true;
                st.percent = s.real(0);
                st.steps = s.integer(1);
                st.target = s.integer(2);
                st.done = s.integer(3) != 0;
            }
        }
        // The limit applies only to an achievement the player has no row for; known ones can be
        // updated when the list is full.
        if (!known) {
            Statement c = prepare("SELECT COUNT(*) FROM achievements WHERE player_id = ?");
            c.with(*me);
            if (c.step() && c.integer(0) >= AchievementReport::MAX_PER_PLAYER) return {Outcome::Refused, {}};
        }
        bool wasDone = st.done;
        if (report.steps) {
            // The newest target wins. With 4 of 10 stored, a report of 7 gives 7 steps and 70
            // percent, then one of 3 changes nothing, and one of 15 is cut to 10. The target
            // divides below, so it has to be above zero.
            st.target = report.target;
            st.steps = std::max(st.steps, std::min(*report.steps, report.target));
            st.percent = std::max(st.percent, 100.0 * static_cast<double>(st.steps) / static_cast<double>(st.target));
        }
        if (report.percent) st.percent = std::max(st.percent, *report.percent);
        // Needed when a target shrinks: 8 stored steps against a new target of 5 make 160 percent.
        st.percent = std::min(st.percent, 100.0);
        // Once done, always done: if the target later rises from 10 to 20, the achievement stays
        // done at 100 percent.
        st.done = wasDone || st.percent >= 100.0 || (st.target > 0 && st.steps >= st.target);
        if (st.done) st.percent = 100.0;
        // True only in the answer to the report that completed it; it isn't stored.
        st.newlyDone = st.done && !wasDone;
        prepare("INSERT INTO achievements (player_id, achievement, percent, steps, target, done, updated_ms) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, achievement) DO UPDATE SET "
                "percent = excluded.percent, steps = excluded.steps, target = excluded.target, "
                "done = excluded.done, updated_ms = excluded.updated_ms")
            .with(*me, report.id, st.percent, st.steps, st.target, int64_t{st.done ? 1 : 0}, nowMs)
            .run();
        return {Outcome::Ok, st};
    });
}

Result<std::vector<AchievementState>> SqliteStorage::achievements(const std::string& tokenHash) {
    return transaction(false, [&]() -> Result<std::vector<AchievementState>> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        std::vector<AchievementState> out;
        Statement s = prepare("SELECT achievement, percent, steps, target, done FROM achievements "
                              "WHERE player_id = ? ORDER BY achievement");
        s.with(*me);
        while (s.step()) {
            AchievementState st;
            st.id = s.text(0);
            st.percent = s.real(1);
            st.steps = s.integer(2);
            st.target = s.integer(3);
            st.done = s.integer(4) != 0;
            out.push_back(st);
        }
        return {Outcome::Ok, out};
    });
}

// --- saved games ---

namespace {
// Leaves out data, so that checking a version doesn't load the whole saved game.
constexpr const char* SAVED_META =
    "SELECT name, description, played_ms, version, updated_ms FROM saved_games WHERE player_id = ? AND name = ?";

// Reads columns 0 to 4; savedGame's own query keeps the same five in front and adds data as column
// 5.
template <typename Stmt>
SavedGameMeta readMeta(Stmt& s) {
    SavedGameMeta m;
    m.name = s.text(0);
    m.description = s.text(1);
    m.playedMs = s.integer(2);
    m.version = s.integer(3);
    m.updatedMs = s.integer(4);
    return m;
}
}  // namespace

Result<SavedGame> SqliteStorage::savedGame(const std::string& tokenHash, const std::string& name) {
    return transaction(false, [&]() -> Result<SavedGame> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        Statement s = prepare("SELECT name, description, played_ms, version, updated_ms, data FROM saved_games "
                              "WHERE player_id = ? AND name = ?");
        s.with(*me, name);
        if (!s.step()) return {Outcome::NotFound, {}};
        SavedGame g;
        g.meta = readMeta(s);
        g.data = s.bytes(5);
        return {Outcome::Ok, g};
    });
}

Result<SavedGameMeta> SqliteStorage::writeSavedGame(const std::string& tokenHash, const SavedGameWrite& write,
                                                    int64_t nowMs) {
    // Writes only over the version the caller last saw, so two devices can't silently overwrite
    // each other. If both hold version 3, the first write makes it 4, and the second gets Conflict
    // with the description of version 4.
    return transaction(true, [&]() -> Result<SavedGameMeta> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        std::optional<SavedGameMeta> stored;
        {
            Statement s = prepare(SAVED_META);
            s.with(*me, write.name);
            if (s.step()) stored = readMeta(s);
        }
        // 0 stands for no saved game, so a first write has to name 0 as the version it replaces.
        int64_t version = stored ? stored->version : 0;
        if (write.replacesVersion != version) {
            // The one way past a mismatch: the caller asked for the longest game to be kept and
            // has played strictly longer than the stored one. With nothing stored, a wrong version
            // is a Conflict with an empty description.
            bool longerWins = write.keepLongest && stored && write.playedMs > stored->playedMs;
            if (!longerWins) return {Outcome::Conflict, stored.value_or(SavedGameMeta{})};
        }
        // with() fills 1 to 4; data needs bindBytes, so the rest is bound by position.
        prepare("INSERT INTO saved_games (player_id, name, description, played_ms, data, version, updated_ms) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (player_id, name) DO UPDATE SET "
                "description = excluded.description, played_ms = excluded.played_ms, data = excluded.data, "
                "version = excluded.version, updated_ms = excluded.updated_ms")
            .with(*me, write.name, write.description, write.playedMs)
            .bindBytes(5, write.data)
            .bind(6, version + 1)
            .bind(7, nowMs)
            .run();
        SavedGameMeta m{write.name, write.description, write.playedMs, version + 1, nowMs};
        return {Outcome::Ok, m};
    });
}

// --- friends ---

Result<FriendRequestOutcome> SqliteStorage::requestFriend(const std::string& tokenHash, const std::string& friendCode,
                                                          int64_t nowMs) {
    // A friendship is kept as directed rows: a request is one row from the asker with accepted =
    // 0, a friendship two rows with accepted = 1.
    return transaction(true, [&]() -> Result<FriendRequestOutcome> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        auto other = findCaller(prepare("SELECT id FROM players WHERE friend_code = ?").with(friendCode));
        if (!other) return {Outcome::NotFound, {}};
        if (*other == *me) return {Outcome::Refused, {}};
        // nullopt means no row in that direction, false a request still open, true an accepted
        // one.
        auto link = [&](PlayerId from, PlayerId to) -> std::optional<bool> {
            Statement s = prepare("SELECT accepted FROM friends WHERE player_id = ? AND friend_id = ?");
            s.with(from, to);
            if (!s.step()) return std::nullopt;
            return s.integer(0) != 0;
        };
        std::optional<bool> mine = link(*me, *other), theirs = link(*other, *me);
        FriendRequestOutcome out{*other, FriendState::Pending};
        // Asking again changes nothing: the answer repeats the present state, and this comes
        // before the limit so that a full list doesn't refuse it.
        if (mine && *mine) {
            out.state = FriendState::Accepted;
            return {Outcome::Ok, out};
        }
        if (mine) return {Outcome::Ok, out};
        // Counts all of the caller's own rows, open requests as well as friends.
        Statement c = prepare("SELECT COUNT(*) FROM friends WHERE player_id = ?");
        c.with(*me);
        if (c.step() && c.integer(0) >= MAX_FRIENDS) return {Outcome::Refused, {}};
        // Asking someone who has already asked the caller accepts their request. If A asked B, the
        // row (A, B) has 0; when B asks A, (B, A) is inserted with 1 and (A, B) is raised to 1.
        bool accept = theirs.has_value();
        prepare("INSERT INTO friends (player_id, friend_id, accepted, created_ms) VALUES (?, ?, ?, ?)")
            .with(*me, *other, int64_t{accept ? 1 : 0}, nowMs)
            .run();
        if (accept) {
            prepare("UPDATE friends SET accepted = 1 WHERE player_id = ? AND friend_id = ?").with(*other, *me).run();
            out.state = FriendState::Accepted;
        }
        return {Outcome::Ok, out};
    });
}

Outcome SqliteStorage::acceptFriend(const std::string& tokenHash, PlayerId from, int64_t nowMs) {
    return transaction(true, [&] {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return Outcome::Unauthorized;
        // accepted = 0 in the condition makes a second accept of the same request answer NotFound.
        prepare("UPDATE friends SET accepted = 1 WHERE player_id = ? AND friend_id = ? AND accepted = 0")
            .with(from, *me)
            .run();
        // sqlite3_changes reports on the latest write of the connection, so it has to be read
        // before the INSERT below.
        if (sqlite3_changes(db()) == 0) return Outcome::NotFound;
        // The caller's own direction may already have a row, which is then raised to accepted.
        prepare("INSERT INTO friends (player_id, friend_id, accepted, created_ms) VALUES (?, ?, 1, ?) "
                "ON CONFLICT (player_id, friend_id) DO UPDATE SET accepted = 1")
            .with(*me, from, nowMs)
            .run();
        return Outcome::Ok;
    });
}

// Deletes both directions at once, so it serves to end a friendship, withdraw a request or decline
// one. NotFound means there was no row either way.
Outcome SqliteStorage::removeFriend(const std::string& tokenHash, PlayerId other) {
    return transaction(true, [&] {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return Outcome::Unauthorized;
        prepare("DELETE FROM friends WHERE (player_id = ? AND friend_id = ?) OR (player_id = ? AND friend_id = ?)")
            .with(*me, other, other, *me)
            .run();
        return sqlite3_changes(db()) == 0 ? Outcome::NotFound : Outcome::Ok;
    });
}

Result<FriendList> SqliteStorage::friends(const std::string& tokenHash) {
    return transaction(false, [&]() -> Result<FriendList> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        FriendList out;
        {
            // The blocks matter: FRIEND_ROWS_OUT is used twice, and both uses share one cached
            // statement, so the first has to be reset before the second binds to it.
            Statement s = prepare(FRIEND_ROWS_OUT);
            s.with(*me, int64_t{1});
            while (s.step()) out.friends.push_back(readFriend(s));
        }
        {
            Statement s = prepare(FRIEND_ROWS_OUT);
            s.with(*me, int64_t{0});
            while (s.step()) out.outgoing.push_back(readFriend(s));
        }
        Statement s = prepare(FRIEND_ROWS_IN);
        s.with(*me);
        while (s.step()) out.incoming.push_back(readFriend(s));
        return {Outcome::Ok, out};
    });
}

Outcome SqliteStorage::setPicture(const std::string& tokenHash, const std::string& png) {
    return transaction(true, [&] {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return Outcome::Unauthorized;
        // An empty png removes the picture, also when there is none. Storing it as an empty row
        // would be wrong, because the hasPicture flags only ask whether a row exists.
        if (png.empty()) {
            prepare("DELETE FROM pictures WHERE player_id = ?").with(*me).run();
        } else {
            prepare("INSERT INTO pictures (player_id, png) VALUES (?, ?) "
                    "ON CONFLICT (player_id) DO UPDATE SET png = excluded.png")
                .bind(1, *me)
                .bindBytes(2, png)
                .run();
        }
        return Outcome::Ok;
    });
}

// The token identifies the asker, and of may name any player; one without a picture and one who
// doesn't exist both answer NotFound.
Result<std::string> SqliteStorage::picture(const std::string& tokenHash, PlayerId of) {
    return transaction(false, [&]() -> Result<std::string> {
        if (!findCaller(prepare(SELECT_CALLER).with(tokenHash))) return {Outcome::Unauthorized, {}};
        Statement s = prepare("SELECT png FROM pictures WHERE player_id = ?");
        s.with(of);
        if (!s.step()) return {Outcome::NotFound, {}};
        return {Outcome::Ok, s.bytes(0)};
    });
}

// --- analytics ---

Result<int64_t> SqliteStorage::storeEvents(const std::string& tokenHash, const std::vector<AnalyticsEvent>& events,
                                           int64_t receivedMs) {
    return transaction(true, [&]() -> Result<int64_t> {
        auto me = findCaller(prepare(SELECT_CALLER).with(tokenHash));
        if (!me) return {Outcome::Unauthorized, {}};
        // The choice is read in the same transaction as the inserts, so it can't change between
        // the check and the writing.
        Statement a = prepare("SELECT analytics_allowed FROM players WHERE id = ?");
        a.with(*me);
        if (!a.step() || a.integer(0) == 0) return {Outcome::Refused, {}};
        // An exception on one event undoes those before it through the write's savepoint, so the
        // list is stored whole or not at all.
        for (const AnalyticsEvent& e : events)
            prepare("INSERT INTO analytics_events (player_id, name, client_time, params, received_ms) "
                    "VALUES (?, ?, ?, ?, ?)")
                .with(*me, e.name, e.clientTime, e.params, receivedMs)
                .run();
        return {Outcome::Ok, static_cast<int64_t>(events.size())};
    });
}

}  // namespace zv::server
