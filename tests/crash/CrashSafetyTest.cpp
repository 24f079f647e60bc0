// Crash safety of the settings store: a playing game killed at random moments keeps what its last
// completed flush wrote, whole; a disk that refuses writes (injected, then a real full filesystem) is
// logged, the game goes on, and the next flush writes the values.

#include "CrashValues.h"
#include "support/HeadlessGame.h"
#include "support/LogCapture.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "dev/AutoPlayer.h"
#include "game/GameController.h"
#include "run/GameModel.h"
#include "run/DevSwitches.h"
#include "dev/RunReport.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

// The kill test spawns a child program, waits on a pipe for its flush signals, sends SIGKILL and
// compares the store with the child's record file. The other tests run the game in this process
// through PlayingGame and make saves fail, either by the store's own switch or by filling a small
// tmpfs. Both sides write batches whose values all follow from one counter, so expectBatch can
// spot a torn batch by recomputing them. The game mode, the switches, the console log level and
// the settings store are process-wide, so what a test changes has to be put back for the next one.
extern char** environ;

namespace zv {
namespace {

namespace fs = std::filesystem;

// What a batch looks like on disk, read with a plain connection.
struct OnDisk {
    // "ok" when SQLite finds the file sound, the open error if it could not be opened, and empty
    // if the check gave no row.
    std::string integrity;
    // Empty means that the row is absent, which a plain 0 could not tell from a stored 0.
    std::optional<int32_t> counter;
    std::optional<double> half;
    std::optional<std::string> text;
    std::optional<int32_t> mission;
    std::optional<int32_t> diamonds;
};

OnDisk readStore(const std::string& path) {
    OnDisk d;
    sqlite3* db = nullptr;
    // Read-write access lets SQLite finish the recovery of a journal that a killed process left
    // behind. Without the create flag a missing file is an error, not a new empty store.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        d.integrity = "cannot open: " + std::string(db ? sqlite3_errmsg(db) : "out of memory");
        // A failed open can still hand back a handle that must be closed; closing null does
        // nothing.
        sqlite3_close(db);
        return d;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        d.integrity = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    sqlite3_finalize(s);
    // If the table does not exist, the prepare fails and every optional stays empty.
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            if (key == crash::COUNTER_KEY) d.counter = sqlite3_column_int(s, 1);
            if (key == crash::HALF_KEY) d.half = sqlite3_column_double(s, 1);
            if (key == crash::TEXT_KEY) d.text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
            if (key == crash::MISSION_KEY) d.mission = sqlite3_column_int(s, 1);
            if (key == Prefs::DIAMONDS) d.diamonds = sqlite3_column_int(s, 1);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return d;
}

// Batch k is on disk, whole.
void expectBatch(const OnDisk& d, int32_t k, const std::string& when) {
    // The assertion guards the dereference below, but it leaves only this helper; the calling test
    // runs on.
    ASSERT_TRUE(d.counter.has_value()) << when;
    EXPECT_EQ(*d.counter, k) << when;
    // An empty optional never equals a value, so a missing row fails these comparisons without
    // being dereferenced.
    EXPECT_EQ(d.half, static_cast<double>(crash::half(k))) << when;
    EXPECT_EQ(d.text, crash::text(k)) << when;
    EXPECT_EQ(d.mission, crash::mission(k)) << when;
}

// The last counter in the child's record of completed flushes; 0 before the first.
int32_t lastRecorded(const std::string& path) {
    // A file that does not exist yet yields no lines, hence 0.
    std::ifstream in(path);
    int32_t last = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) last = static_cast<int32_t>(std::stol(line));
    return last;
}

TEST(CrashSafety, KilledAtRandomMomentsTheStoreHoldsTheLastCompletedFlush) {
    // The data directory and the record outlive each round, so every child resumes from the
    // counter that the killed one left.
    test::TempDir dir;
    const std::string data = dir.file("data"), record = dir.file("flushes.txt");
    // The fixed seed repeats the flush counts and delays, though the exact instant of each kill
    // still depends on scheduling.
    std::mt19937 rng(20261223);
    constexpr int KILLS = 20;
    int32_t previous = 0;
    for (int kill = 0; kill < KILLS; kill++) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        // The child drops its copy of the read end, so the pipe has no reader left once the test
        // closes its own.
        posix_spawn_file_actions_addclose(&fa, out[0]);
        std::string err = dir.file("stderr" + std::to_string(kill) + ".txt");
        posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::string seed = std::to_string(kill + 1);
        std::vector<std::string> args = {ZORVANE_CRASH_CHILD_BINARY, data, record, seed};
        // These pointers reach into the strings of args, which must stay unchanged until the
        // spawn; the list has to end in null.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);

        // Let it complete a random number of flushes, then kill it a random while later, wherever it is.
        int flushes = std::uniform_int_distribution<int>(1, 12)(rng);
        int seen = 0;
        char buf[16];
        while (seen < flushes) {
            // Reads no more than the bytes still wanted, so seen cannot overshoot: with 5 flushes
            // wanted and 3 seen, it asks for at most 2.
            ssize_t n = ::read(out[0], buf, std::min<size_t>(sizeof buf, static_cast<size_t>(flushes - seen)));
            // End of file arrives here if the child exits early, because the test has closed its
            // own write end.
            if (n <= 0) break;
            seen += static_cast<int>(n);
        }
        std::atomic<long> spin{0};
        // A busy loop gives delays far finer than a sleep, so the kill can land in the middle of a
        // frame or a transaction.
        for (long n = std::uniform_int_distribution<long>(0, 2000000)(rng); n > 0; n--)
            spin.store(n, std::memory_order_relaxed);
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ::close(out[0]);
        // Checked only after the child is reaped and the pipe closed, so a failure here leaves
        // neither behind.
        ASSERT_EQ(seen, flushes) << "the child ended by itself; its stderr is in " << err;
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        std::string when = "after kill " + std::to_string(kill + 1);
        OnDisk d = readStore(data + "/prefs.sqlite3");
        ASSERT_EQ(d.integrity, "ok") << when;
        // If the record ends at 7, the store may hold 7 or 8. From 8 the next child goes on to
        // record 9, so the record can skip a number.
        int32_t recorded = lastRecorded(record);
        ASSERT_TRUE(d.counter.has_value()) << when;
        // The last recorded flush, or the one that had committed when the kill came before its record.
        EXPECT_TRUE(*d.counter == recorded || *d.counter == recorded + 1)
            << when << ": on disk " << *d.counter << ", last recorded " << recorded;
        expectBatch(d, *d.counter, when);
        EXPECT_GE(*d.counter, previous) << when << ": a completed flush was lost";
        EXPECT_GE(d.diamonds.value_or(0), 0) << when;
        previous = *d.counter;
    }
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << "moved aside: " << e.path();
    // Each round adds at least one to the counter, so 20 kills leave it at 20 or more.
    EXPECT_GE(previous, KILLS) << "every child completed at least one flush";
}

// The game scene with the autoplayer in a run that nothing ends, its data where dataDir says.
class PlayingGame {
public:
    explicit PlayingGame(const std::string& dataDir = "") {
        // The mode and switches are set before the game is built, so its scene already loads with
        // them.
        GameModel::gameMode = GameModel::GameMode::Normal;
        DevSwitches::god = true;
        DevSwitches::autoplay = true;
        game_ = std::make_unique<test::HeadlessGame>("game", 3, [&](EngineConfig& c) {
            if (!dataDir.empty()) c.dataDir = dataDir;
        });
        if (game_->ok()) {
            GameObject* p = game_->scene().createObject("AutoPlayer");
            p->addComponent<AutoPlayer>();
            // A scene reload would otherwise remove the autoplayer and leave the run without a
            // player.
            game_->scene().keepAcrossReloads(p);
        }
    }
    ~PlayingGame() {
        // The game is destroyed while its switches still hold; only then do the globals return to
        // their defaults.
        game_.reset();
        DevSwitches::god = false;
        DevSwitches::autoplay = false;
        GameModel::gameMode = GameModel::GameMode::Undefined;
    }
    test::HeadlessGame& operator*() { return *game_; }
    test::HeadlessGame* operator->() { return game_.get(); }

private:
    std::unique_ptr<test::HeadlessGame> game_;
};

// Writes batch k while the disk refuses, plays on, lets the disk accept again and flushes.
void refusedThenAccepted(PlayingGame& game, int32_t k, const std::string& storePath,
                         const std::function<void()>& refuse, const std::function<void()>& accept) {
    // Gives the autoplayer time to make the first move; the assertion below confirms that the run
    // has begun.
    game->step(60);
    GameController* gc = findService<GameController>();
    ASSERT_NE(gc, nullptr);
    ASSERT_TRUE(gc->isGameStarted());
    test::LogCapture log;
    // The game's own saves fail too while the disk refuses; the capture sees them, stderr need not.
    Log::setConsoleLevel(Log::Level::Off);
    refuse();
    crash::write(Settings::store(), k);
    EXPECT_FALSE(Prefs::save());
    EXPECT_TRUE(log.has("settings: could not save")) << "the failure is logged";
    int32_t line = gc->state().currentLine;
    game->step(300);
    EXPECT_GT(gc->state().currentLine, line) << "the game goes on";
    EXPECT_EQ(Settings::store().getInt(crash::COUNTER_KEY), k) << "the values are kept in memory";
    EXPECT_TRUE(Settings::store().hasPendingChanges());
    accept();
    Log::setConsoleLevel(Log::Level::Error);
    // The batch is not written again: this flush has to take it from the values kept in memory.
    EXPECT_TRUE(Prefs::save());
    // A separate connection reads the file, so the store's in-memory copy cannot satisfy this
    // check.
    expectBatch(readStore(storePath), k, "after the disk accepted again");
}

TEST(CrashSafety, AFailingWriteIsLoggedTheGameGoesOnAndTheNextFlushWrites) {
    PlayingGame game;
    ASSERT_TRUE(game->ok());
    refusedThenAccepted(
        game, 41, game->dataDir().file("prefs.sqlite3"), [] { Settings::store().simulateWriteFailure(true); },
        [] { Settings::store().simulateWriteFailure(false); });
}

TEST(CrashSafety, ASaveThatKeepsFailingIsLoggedOncePerCause) {
    PlayingGame game;
    ASSERT_TRUE(game->ok());
    game->step(60);
    test::LogCapture log;
    Log::setConsoleLevel(Log::Level::Off);
    Settings::store().simulateWriteFailure(true);
    // A new counter each round leaves something to flush every time, so all five saves really
    // fail.
    for (int32_t k = 1; k <= 5; k++) {
        crash::write(Settings::store(), k);
        EXPECT_FALSE(Prefs::save());
        game->step(60);  // the game's own saves fail too
    }
    EXPECT_EQ(log.count("settings: could not save"), 1) << "one line for one cause";
    Settings::store().simulateWriteFailure(false);
    EXPECT_TRUE(Prefs::save());
    // The second success shows that the recovery message is not repeated.
    EXPECT_TRUE(Prefs::save());
    EXPECT_EQ(log.count("works again"), 1) << "and one when it clears";
    Settings::store().simulateWriteFailure(true);
    crash::write(Settings::store(), 6);
    EXPECT_FALSE(Prefs::save());
    Log::setConsoleLevel(Log::Level::Error);
    // The count covers the whole capture: one line from the first failure and one from this one.
    EXPECT_EQ(log.count("settings: could not save"), 2) << "a new failure after it cleared is said again";
    Settings::store().simulateWriteFailure(false);
}

TEST(CrashSafety, AFullDiskIsLoggedTheGameGoesOnAndTheNextFlushWrites) {
    test::TempDir dir;
    const std::string mount = dir.file("small");
    fs::create_directories(mount);
    // Mounting needs privileges that many environments lack, so the test skips itself there.
    if (::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no small filesystem to fill here (mount: " << std::strerror(errno) << ")";
    // Declared after dir, so it is destroyed first and the mount is detached before the temporary
    // directory goes.
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{mount};
    {
        // The inner scope ends the game, and its use of the store, before the filesystem is
        // unmounted.
        PlayingGame game(mount + "/data");
        ASSERT_TRUE(game->ok());
        const std::string filler = mount + "/filler";
        refusedThenAccepted(
            game, 77, mount + "/data/prefs.sqlite3",
            [&] {
                // Fill the filesystem to the last block.
                int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                std::vector<char> block(4096, 'x');
                while (::write(fd, block.data(), block.size()) > 0) {
                }
                // When a full 4096-byte block no longer fits, single bytes use up whatever space
                // is left.
                while (::write(fd, block.data(), 1) > 0) {
                }
                ::close(fd);
            },
            [&] { fs::remove(filler); });
    }
}

}  // namespace
}  // namespace zv
