// Where the game starts, through the real binary: on the loading screen, which goes on to the game's
// title; straight into a run with --mode (or --autoplay), so that a script's frame numbers keep their
// meaning; in the scene --scene names.

#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"

#include "platform/core/Json.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(StartUp, LoadingScreenUnlessTheFlagsStartARunOrNameAScene) {
    struct Case {
        std::vector<std::string> args;
        bool loadingScreen;
        bool plays;  // the report holds a run's lines
    } cases[] = {
        {{}, true, false},
        {{"--mode", "normal", "--autoplay"}, false, true},
        {{"--autoplay"}, false, true},
        {{"--mode", "hard"}, false, false},
        {{"--scene", "demo"}, false, false},
        {{"--scene", "loading", "--mode", "time_attack"}, true, false},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        std::vector<std::string> args = {ZORVANE_BINARY, "--headless", "--frames", "300", "--data-dir",
                                         dir.file("data"), "--report", dir.file("r.json")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string what = c.args.empty() ? "no flags" : c.args[0] + " ...";
        pid_t pid = test::spawnQuiet(args, dir.file("err.txt"));
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what;
        auto report = loadJsonFile(dir.file("r.json"));
        ASSERT_TRUE(report) << what;
        Json screens = (*report)["screens"];
        bool shown = false, hidden = false;
        for (const Json& e : screens) {
            if (e["name"] != "loading") continue;
            (e["shown"] == true ? shown : hidden) = true;
        }
        EXPECT_EQ(shown, c.loadingScreen) << what << ": " << screens.dump();
        // 300 frames are long enough for the intro and the load: the loading screen has gone by then.
        EXPECT_EQ(hidden, c.loadingScreen) << what << ": " << screens.dump();
        EXPECT_EQ(report->value("max_line", 0) > 0, c.plays) << what;
    }
}

}  // namespace
}  // namespace zv
