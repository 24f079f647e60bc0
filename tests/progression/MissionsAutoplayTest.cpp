// A new player's first autoplayed runs, through the real binary: the missions hear the run and at
// least one is completed, in the store and in the analytics journal.

#include "platform/store/Settings.h"
#include "progress/Prefs.h"
#include "support/ChildProcess.h"
#include "support/HeadlessGame.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

namespace zv {
namespace {

TEST(MissionsAutoplayTest, AutoplayedRunsCompleteAMission) {
    test::TempDir dir;
    const std::vector<std::string> args = {ZORVANE_BINARY, "--headless", "--autoplay", "--mode", "normal", "--seed", "5",
                                           "--frames", "40000", "--data-dir", dir.file("data")};
    const pid_t pid = test::spawnQuiet(args, dir.file("stderr.txt"));
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "see " << dir.file("stderr.txt");

    std::vector<std::string> completed;
    std::ifstream in(dir.file("data/analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        Json e = Json::parse(line, nullptr, false);
        if (e.is_object() && e["name"] == "mission_completed") completed.push_back(e["params"]["mission_id"]);
    }
    ASSERT_FALSE(completed.empty());
    EXPECT_EQ(completed.front(), "mission_01") << "the first run completes the first mission";

    ASSERT_TRUE(Settings::store().open(dir.file("data/prefs.sqlite3")));
    for (const std::string& id : completed) EXPECT_GE(Prefs::loadMissionProgress(id), 1) << id;
    EXPECT_EQ(Prefs::loadMissionProgress("mission_01"), 1);
    Settings::store().openInMemory();
}

}  // namespace
}  // namespace zv
