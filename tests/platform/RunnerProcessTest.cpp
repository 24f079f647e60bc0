// The headless runner as a process, the way scripts and CI drive it: stopped by a signal, killed, its
// log on disk, outputs that cannot be written, and flags with bad values.

#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"

#include "platform/core/Json.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Starts the game binary as a child process and judges it from outside, by its exit status,
// stderr, log, report and preferences database. A Runner spawns the process and reaps it through
// wait(), while waitForText() polls the log so that a signal is sent only once the run has got far
// enough. Paths lie under a temporary folder, which the tests pass as the data folder, so they
// know where each output should land. Tests that read results from disk call wait() first, because
// files may still be changing until the process has ended.
extern char** environ;

namespace zv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so callers can poll a path before the
// process has created it.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Blank lines are dropped, so a check for exactly one line counts only lines that hold text.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// The game started with args, its stderr in a file; killed at the end if still running.
class Runner {
public:
    // The stderr file has a fixed name, so runners started in the same folder share it. Tests that
    // loop over one folder read errors() before the next runner starts.
    Runner(const test::TempDir& dir, const std::vector<std::string>& args) : errPath_(dir.file("stderr.txt")) {
        std::vector<std::string> all = {ZORVANE_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = test::spawnQuiet(all, errPath_);
    }
    ~Runner() {
        // The pid test matters because kill() with -1 would signal every process this user may
        // signal. Once a status is stored the child has been reaped and its number may belong to
        // another process, so it is left alone. The waitpid() after the kill keeps a zombie from
        // staying behind.
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool started() const { return pid_ > 0; }
    // Needs a started process that has not been reaped yet; the tests assert started() before they
    // call it.
    void signal(int sig) { ::kill(pid_, sig); }
    // The exit status (128 + the signal for one that killed it); nullopt when it has not ended within
    // a generous wait (then it is killed).
    std::optional<int> wait() {
        // 3000 polls 10 ms apart make about 30 seconds. With a stored status the loop is skipped,
        // so a second call returns the same answer without waiting for a child already reaped.
        // Nothing is killed here: after a nullopt the destructor does that.
        for (int i = 0; i < 3000 && !status_; i++) {
            int st = 0;
            if (::waitpid(pid_, &st, WNOHANG) == pid_) {
                // The shell's convention: SIGKILL is 9, so a killed run gives 137. A process that
                // exits by itself with 143 looks the same as one killed by SIGTERM, which is why
                // the signal test also looks for the closing line in the log.
                status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return status_;
    }
    std::string errors() const { return readAll(errPath_); }

private:
    std::string errPath_;
    pid_t pid_ = -1;
    std::optional<int> status_;
};

// True once path holds part; gives up (false) after a generous wait.
bool waitForText(const std::string& path, const std::string& part) {
    // Gives up after about 30 seconds. The whole file is read again at each poll, so a text
    // written in two parts is still found once both are there.
    for (int i = 0; i < 3000; i++) {
        if (readAll(path).find(part) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The frame count is set so high that the run is meant to end by a signal, not by finishing.
std::vector<std::string> endless(const test::TempDir& dir) {
    return {"--headless", "--autoplay", "--frames", "100000000", "--data-dir", dir.file("data")};
}

std::optional<int> storedInt(const std::string& db, const std::string& key) {
    sqlite3* h = nullptr;
    std::optional<int> v;
    // Opened read-only so that looking for a missing database does not create one. A failed open,
    // a missing table and a missing key all come back as nullopt.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT value FROM prefs WHERE key = ?", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int(s, 0);
        }
        // Finalizing a null statement does nothing, so this also covers a failed prepare. The
        // handle is closed even after a failed open, since SQLite usually hands one out then too.
        sqlite3_finalize(s);
    }
    sqlite3_close(h);
    return v;
}

TEST(RunnerProcess, SigtermAndSigintEndTheRunAsAQuit) {
    struct Case {
        int sig;
        const char* report;  // empty: in the data folder
        int status;
    } cases[] = {
        {SIGTERM, "", 0},
        {SIGINT, "", 0},
        // The run's output is lost: the status says it, and which signal ended the run.
        {SIGTERM, "/dev/full", 143},
        {SIGINT, "/dev/full", 130},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // Each case has a folder of its own, so a report or database found there comes from this
        // run and not from the case before.
        std::string report = *c.report ? c.report : dir.file("r.json");
        auto args = endless(dir);
        args.insert(args.end(), {"--report", report, "--sound-volume", "37"});
        Runner game(dir, args);
        ASSERT_TRUE(game.started());
        // Waiting for the start line keeps the signal from reaching a process that is still
        // loading, where the default action would kill it and no orderly stop could be seen.
        ASSERT_TRUE(waitForText(dir.file("data/zorvane.log"), "zorvane: starting")) << game.errors();
        game.signal(c.sig);
        std::optional<int> status = game.wait();
        ASSERT_TRUE(status.has_value()) << "signal " << c.sig << " did not end the run";
        EXPECT_EQ(*status, c.status) << "signal " << c.sig << ": " << game.errors();
        std::string log = readAll(dir.file("data/zorvane.log"));
        EXPECT_NE(log.find("zorvane: stopped after"), std::string::npos) << log;
        EXPECT_EQ(storedInt(dir.file("data/prefs.sqlite3"), "desktop_sound_volume"), 37) << "the store was flushed";
        // A WAL file that is gone and one that is empty both pass. The existence test comes first
        // because file_size() throws for a missing file.
        EXPECT_FALSE(fs::exists(dir.file("data/prefs.sqlite3-wal")) && fs::file_size(dir.file("data/prefs.sqlite3-wal")) > 0)
            << "and folded into its file";
        if (c.status == 0) {
            auto r = loadJsonFile(report);
            ASSERT_TRUE(r) << "the report was written";
            EXPECT_TRUE(r->contains("frames"));
        } else {
            // /dev/full can be opened, but writes to it fail with "No space left on device", so
            // the error shows only when the report is written at the end of the run.
            EXPECT_NE(game.errors().find("report: cannot write /dev/full: No space left on device"), std::string::npos)
                << game.errors();
        }
    }
}

TEST(RunnerProcess, AKilledRunLeavesItsLogOnDisk) {
    test::TempDir dir;
    auto args = endless(dir);
    // A plain line from the middle of the run: it reaches the file within a second, not at exit.
    args.insert(args.end(), {"--screenshot", dir.file("shot.png"), "--screenshot-frame", "30"});
    Runner game(dir, args);
    ASSERT_TRUE(game.started());
    const std::string log = dir.file("data/zorvane.log");
    EXPECT_TRUE(waitForText(log, "zorvane: starting (headless)")) << "the start line is on disk while it runs";
    EXPECT_TRUE(waitForText(log, "screenshot: frame 30 written")) << readAll(log);
    // SIGKILL cannot be caught, so the process gets no chance to flush at exit: what the log holds
    // afterwards was written while the run was going.
    game.signal(SIGKILL);
    EXPECT_EQ(game.wait(), 128 + SIGKILL);
    EXPECT_NE(readAll(log).find("zorvane: starting"), std::string::npos);
}

TEST(RunnerProcess, TheLogTurnsOverAtTenMegabytesKeepingOneOldFile) {
    test::TempDir dir;
    fs::create_directories(dir.file("data"));
    const std::string log = dir.file("data/zorvane.log"), old = dir.file("data/zorvane.1.log");
    // Exactly 10485760 bytes, so the file is already at the limit when the run opens it.
    const std::string filler(10 * 1024 * 1024, 'x');
    // The second round starts with an old file already in place, so the turnover has to replace it
    // instead of making a further one.
    for (int round = 1; round <= 2; round++) {
        // The temporary stream truncates the log left by the round before and is closed at the end
        // of the statement, before the game starts.
        std::ofstream(log, std::ios::binary) << filler;
        Runner game(dir, {"--headless", "--frames", "3", "--data-dir", dir.file("data")});
        ASSERT_EQ(game.wait(), 0) << game.errors();
        EXPECT_LT(fs::file_size(log), 64 * 1024u) << "round " << round << ": a new file was started";
        EXPECT_NE(readAll(log).find("zorvane: starting"), std::string::npos);
        ASSERT_TRUE(fs::exists(old));
        // An equal size also shows that no line of the new run was added to the old file.
        EXPECT_EQ(fs::file_size(old), filler.size()) << "round " << round << ": the old file is kept whole";
    }
    EXPECT_FALSE(fs::exists(dir.file("data/zorvane.2.log"))) << "one old file only";
}

TEST(RunnerProcess, AnOutputThatCannotBeWrittenFailsWithOneLineNamingIt) {
    test::TempDir dir;
    const std::string missing = dir.file("no-such-folder");
    // Status 2 goes with paths that cannot be opened as a file, a missing folder or a folder
    // itself. Status 1 goes with /dev/full, which opens and then fails on writing.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string says;
    } cases[] = {
        {{"--report", missing + "/r.json"}, 2, "--report expects a file that can be written, got"},
        {{"--screenshot", missing + "/s.png"}, 2, "--screenshot expects a file that can be written, got"},
        {{"--dump-track", missing + "/t.jsonl"}, 2, "track dump: cannot write " + missing + "/t.jsonl: No such file"},
        {{"--report", dir.path()}, 2, "(it is a folder)"},
        {{"--report", "/dev/full"}, 1, "report: cannot write /dev/full: No space left on device"},
        {{"--screenshot", "/dev/full"}, 1, "screenshot: cannot write /dev/full: No space left on device"},
        {{"--dump-track", "/dev/full", "--autoplay"}, 1, "track dump: cannot write /dev/full: No space left on device"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "200", "--data-dir", dir.file("data")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Runner game(dir, args);
        EXPECT_EQ(game.wait(), c.status) << c.args[0] << " " << c.args[1];
        auto lines = linesOf(game.errors());
        ASSERT_EQ(lines.size(), 1u) << c.args[0] << " " << c.args[1] << ":\n" << game.errors();
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.args[1]), std::string::npos) << "names the file: " << lines[0];
    }
}

TEST(RunnerProcess, BadFlagValuesSayWhatTheFlagExpects) {
    test::TempDir dir;
    // Gives the --input case a path that exists but is not a file.
    fs::create_directories(dir.file("folder"));
    // Several values sit just outside their limit: 18446744073709551616 is 2^64, one more than 64
    // bits hold; 10 frames are numbered 0 to 9, so frame 10 is refused; 2026 is no leap year, so
    // it has no 29 February. The last case holds a real escape character, which must be printed as
    // the text \x1b and not sent raw to the terminal.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--frames", "-1"}, "zorvane: --frames expects a whole number from 0 up, got \"-1\""},
        {{"--screenshot-frame", "-1"}, "zorvane: --screenshot-frame expects a whole number from 0 up, got \"-1\""},
        {{"--frames", "10", "--screenshot-frame", "10"}, "--screenshot-frame expects a whole number from 0 to 9"},
        {{"--seed", "18446744073709551616"}, "--seed expects a whole number from 0 to 18446744073709551615"},
        {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615"},
        {{"--size", "540x960junk"}, "--size expects WxH, each from 16 to 8192 (e.g. 540x960), got \"540x960junk\""},
        {{"--size", "540x 960"}, "--size expects WxH"},
        {{"--autoplay-skill", "NaN"}, "--autoplay-skill expects a number from 0 to 1, got \"NaN\""},
        {{"--autoplay-skill", "2"}, "--autoplay-skill expects a number from 0 to 1, got \"2\""},
        {{"--sound-volume", "loud"}, "--sound-volume expects a whole number from 0 to 100, got \"loud\""},
        {{"--input", dir.file("folder")}, "--input expects a script file, got"},
        {{"--clock", "2026-02-29T10:00:00"},
         "--clock expects a local date and time, YYYY-MM-DDTHH:MM:SS (e.g. 2026-12-24T09:30:00), got"},
        {{"--frames", "1\x1b[2J"}, "got \"1\\x1b[2J\""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--data-dir", dir.file("data")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Runner game(dir, args);
        EXPECT_EQ(game.wait(), 2) << c.args[0];
        auto lines = linesOf(game.errors());
        ASSERT_EQ(lines.size(), 1u) << c.args[0] << ":\n" << game.errors();
        EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    }

    // A seed takes the whole 64-bit range.
    Runner game(dir, {"--headless", "--frames", "2", "--seed", "18446744073709551615", "--data-dir", dir.file("data"),
                      "--report", dir.file("r.json")});
    ASSERT_EQ(game.wait(), 0) << game.errors();
    auto r = loadJsonFile(dir.file("r.json"));
    ASSERT_TRUE(r);
    // This is 2^64 - 1. Passing through a double would round it to 2^64, so equality shows it was
    // kept as an integer.
    EXPECT_EQ((*r)["seed"].get<uint64_t>(), 18446744073709551615ull);
}

// The peak memory of a 30-frame run on script, in KiB.
long peakRssKb(const test::TempDir& dir, const std::string& script) {
    Runner game(dir, {"--headless", "--frames", "30", "--input", script, "--data-dir", dir.file("data"), "--report",
                      dir.file("r.json")});
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value. Without a report the result is -1, which the caller's check for a positive figure
    // catches.
    EXPECT_EQ(game.wait(), 0) << game.errors();
    auto r = loadJsonFile(dir.file("r.json"));
    return r ? (*r)["peak_rss_kb"].get<long>() : -1;
}

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer keeps freed memory aside for a while: peak memory says nothing, and the run is slow.
constexpr bool MEASURES_MEMORY = false;
constexpr int LONG_SCRIPT_LINES = 200'000;
#else
constexpr bool MEASURES_MEMORY = true;
// Must be large enough for the file to pass the 50 MB check: at up to six digits of frame number a
// line averages nearly 15 bytes.
constexpr int LONG_SCRIPT_LINES = 4'000'000;
#endif

TEST(RunnerProcess, ALongInputScriptIsReadAsAStream) {
    test::TempDir dir;
    // About 60 MB, written a line at a time (a spawned child starts from this process's peak memory).
    {
        std::ofstream out(dir.file("long.txt"));
        // Eight events share a frame, so the last line, i = 3999999, falls in frame 499999. A
        // 30-frame run therefore plays only the first 240 lines of the long script.
        for (int i = 0; i < LONG_SCRIPT_LINES; i++) out << i / 8 << (i % 2 ? " left\n" : " down 10 20\n");
    }
    std::ofstream(dir.file("short.txt")) << "0 down 10 20\n1 left\n";
    long shortRun = peakRssKb(dir, dir.file("short.txt"));
    long longRun = peakRssKb(dir, dir.file("long.txt"));
    ASSERT_GT(shortRun, 0);
    // Held whole, the events took several times the file's size.
    if (MEASURES_MEMORY) {
        ASSERT_GT(fs::file_size(dir.file("long.txt")), 50'000'000u);
        // The allowance is 16 MiB, well below the file's 50 MB and more, so keeping even the plain
        // text in memory would break it.
        EXPECT_LT(longRun, shortRun + 16 * 1024) << "peak memory in KiB, against " << shortRun << " for two lines";
    }

    // A bad line at the very end still fails the run before it starts, naming its line.
    std::ofstream(dir.file("long.txt"), std::ios::app) << "999999999 jump\n";
    Runner bad(dir, {"--headless", "--frames", "30", "--input", dir.file("long.txt"), "--data-dir", dir.file("data")});
    EXPECT_EQ(bad.wait(), 2);
    const std::string where = "long.txt:" + std::to_string(LONG_SCRIPT_LINES + 1) + ": unknown event 'jump'";
    EXPECT_NE(bad.errors().find(where), std::string::npos) << bad.errors();
}

}  // namespace
}  // namespace zv
