// Soak: autoplay runs of every mode over seeds and skills, through the real binary (the sanitized one in
// the asan suite), each checked once it ends:
//   - it exits cleanly, with no sanitizer report on stderr;
//   - every line of --dump-track keeps the generator's guarantees;
//   - the store is intact and the wallet ("diamonds") never negative;
//   - the live objects stay bounded;
//   - the log holds no warning or error other than the expected ones.
//
// The suite runs a short form (a few seconds). `make soak` runs the long one through the environment:
// ZORVANE_SOAK_SEEDS (seeds per mode and skill), ZORVANE_SOAK_SKILLS ("1,0.6,0"), ZORVANE_SOAK_FRAMES,
// ZORVANE_SOAK_GOD_FRAMES (one god-mode run per mode), ZORVANE_SOAK_JOBS (runs at once).

#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"
#include "support/TrackDumpReader.h"

#include "platform/core/Json.h"
#include "support/TrackRules.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Starts the game binary as child processes, a limited number at once, and turns the files each
// run leaves into a list of failure texts. A SoakRun describes one run and builds its command
// line; soak() starts the runs, waits for whichever child ends first and sends its directory
// through the check functions, which append to one list. One expectation per run then prints that
// list with the command. The last test feeds the track check a broken dump to show that it reports
// faults.
extern char** environ;

namespace zv {
namespace {

// Value 2 has no name here but lies inside the range: checkTrack accepts it as a brick, while
// walkable() refuses it, so a slot holding 2 is neither a gap nor a foothold.
constexpr int BRICK_NONE = 0, BRICK_NORMAL = 1, BRICK_MOVING_SPIKE = 3, BRICK_MAX = 3;
constexpr int PICKUP_MAX = 6;
// A run keeps a window of lines around the square; far more than this means objects leak.
constexpr long OBJECTS_BOUND = 1500;
// Log lines that are expected in a soak run (substrings); everything else with "warning:" or "error:" fails.
const std::vector<std::string> EXPECTED_LOG_LINES = {};

struct SoakRun {
    std::string mode;
    double skill = 1;
    int seed = 1;
    long frames = 0;
    bool god = false;
    std::string dir;

    std::vector<std::string> args() const {
        std::ostringstream s;
        // A stream prints 0.6 as 0.6, where std::to_string would give 0.600000.
        s << skill;
        std::vector<std::string> a = {ZORVANE_BINARY, "--headless", "--autoplay", "--mode", mode,
                                      "--autoplay-skill", s.str(), "--seed", std::to_string(seed),
                                      "--frames", std::to_string(frames), "--data-dir", dir + "/data",
                                      "--report", dir + "/report.json", "--dump-track", dir + "/track.jsonl"};
        if (god) a.push_back("--god");
        return a;
    }
    std::string command() const {
        std::string c;
        for (const auto& a : args()) c += (c.empty() ? "" : " ") + a;
        return c;
    }
};

// A file that cannot be opened gives an empty string, which checkReport then sees as unparsable
// and checkStderr as holding no sanitizer report.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

long envLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

std::vector<double> envSkills(std::vector<double> fallback) {
    const char* v = std::getenv("ZORVANE_SOAK_SKILLS");
    if (!v || !*v) return fallback;
    std::vector<double> out;
    std::stringstream ss(v);
    for (std::string item; std::getline(ss, item, ',');) out.push_back(std::strtod(item.c_str(), nullptr));
    return out;
}

pid_t spawn(const SoakRun& r) {
    // The directory has to exist before the child starts, because its stderr file is opened inside
    // it.
    std::filesystem::create_directories(r.dir);
    return test::spawnQuiet(r.args(), r.dir + "/stderr.txt");
}

using test::reachable;
bool walkable(int b) { return b == BRICK_NORMAL || b == BRICK_MOVING_SPIKE; }

// The generator's guarantees on every dumped line; returns how many lines were read.
long checkTrack(const std::string& path, std::vector<std::string>& failures) {
    test::TrackDumpReader dump = test::TrackDumpReader::read(path);
    std::map<int, std::vector<int>> last;  // run -> bricks of its last line
    std::map<int, int> lastLine;
    const std::vector<std::string> hazards = {"none", "floater", "bats", "crusher", "cannon", "volcano"};
    int lineNo = 0;
    // The cap of 20 counts the run's whole list, so one broken rule cannot flood the output with a
    // message per line. lineNo is captured by reference and has to be set before each call.
    auto fail = [&](const std::string& what) {
        if (failures.size() < 20) failures.push_back(path + ":" + std::to_string(lineNo) + ": " + what);
    };
    for (const auto& bad : dump.unreadable) {
        lineNo = bad.fileLine;
        fail("not a JSON object: " + bad.text);
    }
    for (const test::DumpedLine& l : dump.lines) {
        lineNo = l.fileLine;
        int run = l.run, n = l.line;
        const std::vector<int>& bricks = l.bricks;
        const std::vector<int>& pickups = l.pickups;
        const std::string& hazard = l.hazard;
        if (bricks.size() != 4 || pickups.size() != 4) {
            fail("a line needs four bricks and four pickups");
            continue;
        }
        int expected = lastLine.contains(run) ? lastLine[run] + 1 : 0;
        if (n != expected) fail("run " + std::to_string(run) + ": line " + std::to_string(n) + " after line " +
                                std::to_string(expected - 1));
        if (n == 0 && bricks != std::vector<int>{0, 1, 0, 0}) fail("line 0 is not the start brick");
        if (n == 1 && bricks != std::vector<int>{0, 1, 1, 0}) fail("line 1 is not the start pair");
        int present = 0;
        for (int s = 0; s < 4; s++) {
            int b = bricks[static_cast<size_t>(s)], p = pickups[static_cast<size_t>(s)];
            if (b < BRICK_NONE || b > BRICK_MAX) fail("brick value " + std::to_string(b));
            if (p < 0 || p > PICKUP_MAX) fail("pickup value " + std::to_string(p));
            if (p != 0 && b == BRICK_NONE) fail("a pickup over a gap, slot " + std::to_string(s));
            present += b != BRICK_NONE;
        }
        if (present == 0) fail("a line without bricks");
        // Even lines have slots 0 to 2, odd lines all four.
        if (n % 2 == 0 && bricks[3] != BRICK_NONE) fail("an even line uses slot 3");
        if (std::find(hazards.begin(), hazards.end(), hazard) == hazards.end()) fail("unknown hazard " + hazard);
        // Looks back from this line to the one before: each walkable slot there needs at least one
        // walkable slot here that reachable() allows, so a dead end is found one line late and
        // blamed on n - 1. The last line of a run has no successor and is not judged.
        if (n > 0 && last.contains(run)) {
            const std::vector<int>& prev = last[run];
            for (int i = 0; i < 4; i++) {
                if (!walkable(prev[static_cast<size_t>(i)])) continue;
                bool onward = false;
                for (int k = 0; k < 4; k++)
                    if (walkable(bricks[static_cast<size_t>(k)]) && reachable(n, i, k)) onward = true;
                if (!onward) fail("a dead end: slot " + std::to_string(i) + " of line " + std::to_string(n - 1));
            }
        }
        last[run] = bricks;
        lastLine[run] = n;
    }
    long count = static_cast<long>(dump.lines.size());
    // An empty dump has no line that could break a rule, so without this it would pass.
    if (count == 0) fail("no line was dumped");
    return count;
}

// The store on disk: intact, and no negative wallet.
void checkStore(const std::string& path, std::vector<std::string>& failures) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing store is an error, instead of a new empty database that
    // would pass the integrity check.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        failures.push_back(path + ": cannot be opened");
        sqlite3_close(db);
        return;
    }
    // Gives the first column of the first row as text, or a placeholder when there is no row or
    // the statement fails. The text is copied before sqlite3_finalize, which ends the life of
    // SQLite's own buffer.
    auto scalar = [&](const char* sql) {
        std::string out = "<none>";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
            out = t ? t : "NULL";
        }
        sqlite3_finalize(s);
        return out;
    };
    std::string integrity = scalar("PRAGMA integrity_check");
    if (integrity != "ok") failures.push_back(path + ": integrity_check says " + integrity);
    std::string diamonds = scalar("SELECT value FROM prefs WHERE key = 'diamonds'");
    // A store that has no diamonds row yet passes, since the placeholder is let through.
    if (diamonds != "<none>" && std::strtol(diamonds.c_str(), nullptr, 10) < 0)
        failures.push_back(path + ": the wallet is negative: " + diamonds);
    sqlite3_close(db);
}

void checkReport(const SoakRun& r, std::vector<std::string>& failures) {
    std::string path = r.dir + "/report.json";
    Json j = Json::parse(readText(path), nullptr, false);
    if (j.is_discarded()) {
        failures.push_back(path + ": no report");
        return;
    }
    // The default of -1 stands for a missing field and fails this check and the next one.
    if (j.value("frames", -1L) != r.frames) failures.push_back(path + ": the run stopped early");
    long alive = j.value("objects_alive_max", -1L);
    if (alive < 0 || alive > OBJECTS_BOUND)
        failures.push_back(path + ": objects_alive_max " + std::to_string(alive) + " (bound " +
                           std::to_string(OBJECTS_BOUND) + ")");
    for (const Json& run : j.value("runs", Json::array()))
        if (run.value("diamonds", 0) < 0 || run.value("score", 0) < 0 || run.value("line", 0) < 0)
            failures.push_back(path + ": a run record with a negative count: " + run.dump());
}

void checkLog(const std::string& path, std::vector<std::string>& failures) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.find("warning:") == std::string::npos && line.find("error:") == std::string::npos) continue;
        bool expected = std::any_of(EXPECTED_LOG_LINES.begin(), EXPECTED_LOG_LINES.end(),
                                    [&](const std::string& e) { return line.find(e) != std::string::npos; });
        if (!expected && failures.size() < 20) failures.push_back(path + ": " + line);
    }
}

void checkStderr(const std::string& path, std::vector<std::string>& failures) {
    std::string err = readText(path);
    // AddressSanitizer and its relatives carry the first mark in their name, and
    // UndefinedBehaviorSanitizer prints the second with a finding. One match is enough, as the
    // excerpt of up to 4000 characters is taken from the start of the file.
    for (const char* mark : {"Sanitizer", "runtime error:"})
        if (err.find(mark) != std::string::npos) {
            failures.push_back(path + ": sanitizer report:\n" + err.substr(0, 4000));
            return;
        }
}

struct Totals {
    long runs = 0, lines = 0;
};

// Runs every soak run, jobs at a time, and checks each when it ends.
Totals soak(const std::vector<SoakRun>& runs, long jobs) {
    Totals t;
    // The pointers refer into runs, so that vector must not change while children are alive.
    // Erasing a map entry leaves the run itself valid.
    std::map<pid_t, const SoakRun*> running;
    size_t next = 0;
    auto finish = [&](pid_t pid, int status) {
        const SoakRun& r = *running[pid];
        running.erase(pid);
        std::vector<std::string> failures;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // A child ended by a signal is shown as a negative number, for example -11 for
            // SIGSEGV, to tell it from an exit code.
            int code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            failures.push_back("exit status " + std::to_string(code));
        }
        checkStderr(r.dir + "/stderr.txt", failures);
        t.lines += checkTrack(r.dir + "/track.jsonl", failures);
        checkStore(r.dir + "/data/prefs.sqlite3", failures);
        checkReport(r, failures);
        checkLog(r.dir + "/data/zorvane.log", failures);
        t.runs++;
        std::string all;
        for (const auto& f : failures) all += "\n  " + f;
        EXPECT_TRUE(failures.empty()) << r.command() << all;
    };
    while (next < runs.size() || !running.empty()) {
        // Fills the free places first; each pass then waits for one child, whose end frees a place
        // for the next run.
        while (next < runs.size() && static_cast<long>(running.size()) < jobs) {
            pid_t pid = spawn(runs[next]);
            if (pid <= 0) {
                ADD_FAILURE() << "cannot start " << runs[next].command();
            } else {
                running[pid] = &runs[next];
            }
            next++;
        }
        // Nothing is running when the remaining starts all failed or jobs is below 1; there would
        // be no child to wait for.
        if (running.empty()) break;
        int status = 0;
        pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) break;
        if (running.contains(pid)) finish(pid, status);
    }
    return t;
}

TEST(Soak, EveryModeSeedAndSkillKeepsTheGuarantees) {
    test::TempDir dir;
    const long seeds = envLong("ZORVANE_SOAK_SEEDS", 1);
    const long frames = envLong("ZORVANE_SOAK_FRAMES", 1200);
    const long godFrames = envLong("ZORVANE_SOAK_GOD_FRAMES", 0);
    const std::vector<double> skills = envSkills({0.6});
    const long jobs = envLong("ZORVANE_SOAK_JOBS", std::max(2u, std::thread::hardware_concurrency()));
    std::vector<SoakRun> runs;
    // k numbers the runs over all modes and skills, giving each its own seed and directory. List
    // elements are evaluated from left to right, so k + 1 is read before k++: the first run gets
    // seed 1 and run0. By default three mode runs and one god-mode run make four.
    int k = 0;
    for (const char* mode : {"normal", "hard", "time_attack"}) {
        for (double skill : skills)
            for (long s = 0; s < seeds; s++)
                runs.push_back({mode, skill, k + 1, frames, false, dir.file("run" + std::to_string(k++))});
        if (godFrames > 0) runs.push_back({mode, 1.0, k + 1, godFrames, true, dir.file("run" + std::to_string(k++))});
    }
    // The short form has one run that nothing ends, so that the track goes on climbing.
    if (godFrames == 0) runs.push_back({"normal", 1.0, k + 1, 2400, true, dir.file("run" + std::to_string(k++))});
    Totals t = soak(runs, jobs);
    // A run that could not be started never reaches finish(), so the count comes out short.
    EXPECT_EQ(t.runs, static_cast<long>(runs.size()));
    std::printf("soak: %ld runs, %ld generated lines checked\n", t.runs, t.lines);
}

TEST(Soak, TheTrackCheckFindsBrokenLines) {
    test::TempDir dir;
    // Line 1's slot 2 leads nowhere on line 2, a diamond floats over a gap, line 3 is missing, and line 4
    // is even but uses slot 3 and names no known hazard.
    std::ofstream(dir.file("t.jsonl"))
        << R"({"run": 1, "line": 0, "bricks": [0, 1, 0, 0], "pickups": [0, 0, 0, 0], "hazard": "none"})" "\n"
        << R"({"run": 1, "line": 1, "bricks": [0, 1, 1, 0], "pickups": [0, 0, 0, 0], "hazard": "none"})" "\n"
        << R"({"run": 1, "line": 2, "bricks": [1, 0, 0, 0], "pickups": [0, 1, 0, 0], "hazard": "none"})" "\n"
        << R"({"run": 1, "line": 4, "bricks": [0, 0, 0, 1], "pickups": [0, 0, 0, 0], "hazard": "ghost"})" "\n";
    std::vector<std::string> failures;
    EXPECT_EQ(checkTrack(dir.file("t.jsonl"), failures), 4);
    std::string all;
    for (const auto& f : failures) all += f + "\n";
    for (const char* want : {"dead end: slot 2 of line 1", "pickup over a gap", "line 4 after line 2",
                             "even line uses slot 3", "unknown hazard ghost"})
        EXPECT_NE(all.find(want), std::string::npos) << want << " in:\n" << all;
}

}  // namespace
}  // namespace zv
