// zorvane-server as a program: its command line, start-up on a fresh SQLite file, and a clean stop on
// SIGTERM.

#include "ServerHarness.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace zv::server::test {
namespace {

// A file that does not exist yet reads as an empty string, so callers can poll for it.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for the child to exit; its status code, or -1 when a signal ended it.
int exitCode(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ServerProcessTest, StartsOnAFreshDatabaseServesAndStopsCleanlyOnSigterm) {
    TempDir dir;
    std::string log = dir.file("server.log");
    pid_t pid = zv::test::spawnQuiet({ZORVANE_SERVER_BINARY, "--db", "sqlite:" + dir.file("server.sqlite3"), "--listen",
                                      "127.0.0.1:0", "--log", log},
                                     dir.file("stderr.txt"));
    ASSERT_GT(pid, 0);
    // The port it took is in its first line; wait for it while the child lives.
    const std::string mark = "listening on http://127.0.0.1:";
    std::string text;
    int status = 0;
    // The trailing newline shows that the line is complete; without that check a port such as
    // 40123 could be read as 401. The mark is looked for first, so back() is not called on empty
    // text.
    while ((text = readFile(log)).find(mark) == std::string::npos || text.back() != '\n') {
        // WNOHANG returns 0 while the child runs. If it has exited, the test fails here with the
        // child's stderr instead of waiting forever for the line.
        ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "the server ended: " << readFile(dir.file("stderr.txt"));
        std::this_thread::yield();
    }
    // stoi stops at the first character that is not a digit, so whatever follows the port does no
    // harm.
    int port = std::stoi(text.substr(text.find(mark) + mark.size()));
    {
        TestClient client(port);
        Answer health = client.get("/v1/health");
        EXPECT_EQ(health.status, 200);
        EXPECT_EQ(health.json["db"], "sqlite");
        EXPECT_EQ(client.send("POST", "/v1/accounts", "", "").status, 201);
    }
    kill(pid, SIGTERM);
    // A handled SIGTERM ends in a normal exit with 0; a child killed by the signal would give -1.
    // The log is read only after this wait, when the child can write no more.
    EXPECT_EQ(exitCode(pid), 0);
    EXPECT_NE(readFile(log).find("zorvane-server: stopped"), std::string::npos);
    EXPECT_NE(readFile(log).find("POST /v1/accounts 201"), std::string::npos);
}

TEST(ServerProcessTest, ABadCommandLineExitsWithStatus2AndSaysWhy) {
    TempDir dir;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Each case breaks one rule: 8270 has no host, and 70000 is above the highest port, 65535. The
    // two --colour cases show that a missing value is reported before an unknown name.
    const Case cases[] = {
        {{}, "--db is required"},
        {{"--db", "mysql://x"}, "--db expects"},
        {{"--db", "sqlite:x", "--listen", "8270"}, "--listen expects"},
        {{"--db", "sqlite:x", "--listen", "127.0.0.1:70000"}, "--listen expects"},
        {{"--db", "sqlite:x", "--token-rate", "-1"}, "--token-rate expects"},
        {{"--db", "sqlite:x", "--colour"}, "--colour expects a value"},
        {{"--db", "sqlite:x", "--colour", "red"}, "unknown flag --colour"},
        {{"--db"}, "--db expects a value"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{ZORVANE_SERVER_BINARY};
        // The program's own path stays first, as argv[0], and the case's arguments follow it.
        args.insert(args.end(), c.args.begin(), c.args.end());
        pid_t pid = zv::test::spawnQuiet(args, dir.file("stderr.txt"));
        ASSERT_GT(pid, 0);
        // A crash would give -1, so 2 also shows that the program ended by itself.
        EXPECT_EQ(exitCode(pid), 2) << c.says;
        EXPECT_NE(readFile(dir.file("stderr.txt")).find(c.says), std::string::npos) << readFile(dir.file("stderr.txt"));
    }
}

}  // namespace
}  // namespace zv::server::test
