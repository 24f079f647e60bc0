// The game's own flags that only store a value for later: --server, the online service's address.

#include <gtest/gtest.h>

#include "support/HeadlessGame.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace zv {
namespace {

int runGame(const std::string& args, const test::TempDir& dir) {
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(ZORVANE_BINARY) + " " + args +
                      " >/dev/null 2>" + dir.file("err.txt");
    int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(RunOptionsTest, TheGameAcceptsTheOnlineServicesAddressAndAsksForOne) {
    test::TempDir dir;
    EXPECT_EQ(runGame("--headless --frames 1 --data-dir " + dir.file("d") + " --server http://127.0.0.1:8270", dir), 0);
    EXPECT_EQ(runGame("--headless --frames 1 --data-dir " + dir.file("d") + " --server", dir), 2);
    // Each run truncates err.txt, so this reads the second run's message only.
    std::ifstream err(dir.file("err.txt"));
    std::stringstream text;
    text << err.rdbuf();
    EXPECT_NE(text.str().find("--server"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace zv
