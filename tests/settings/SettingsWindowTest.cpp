// The settings' display rows on a real window, on a virtual display: full screen and the window's size
// apply at once, are stored, and the next start opens the window as it was left.

#include "support/HeadlessGame.h"

#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace zv {
namespace {

// Runs the game in a window on a 600x1000 virtual display with this script; the report's window size.
std::pair<int, int> settingsWindowRun(const test::TempDir& dir, const std::string& script, int frames) {
    std::ofstream(dir.file("in.txt")) << script;
    std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                      "ASAN_OPTIONS=detect_leaks=0 " +
                      std::string(ZORVANE_BINARY) + " --scene game --frames " + std::to_string(frames) +
                      " --data-dir " + dir.file("data") + " --input " + dir.file("in.txt") + " --report " +
                      dir.file("r.json") + " 2>" + dir.file("err.txt") + " >/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
    auto report = loadJsonFile(dir.file("r.json"));
    if (!report || !report->contains("window")) {
        ADD_FAILURE() << "no window in the report";
        return {0, 0};
    }
    return {(*report)["window"]["w"], (*report)["window"]["h"]};
}

TEST(SettingsWindowTest, FullScreenAndTheWindowSizeApplyAtOnceAndAtTheNextStart) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    struct Case {
        const char* what;
        std::string script;
        std::pair<int, int> window, nextStart;
    };
    // The settings open at frame 20; a drag up the list brings the display rows into view.
    const std::string open = "20 key o\n30 down 270 800\n31 move 270 600\n32 move 270 400\n33 move 270 100\n"
                             "34 up 270 100\n";
    const Case cases[] = {
        {"full screen", open + "60 tap settings_full_screen\n", {600, 1000}, {600, 1000}},
        {"full screen and back", open + "60 tap settings_full_screen\n64 tap settings_full_screen\n", {540, 960},
         {540, 960}},
        {"F11", "30 key F11\n", {600, 1000}, {600, 1000}},
        {"the window at 75 %", open + "60 tap settings_window_scale_down\n", {405, 720}, {405, 720}},
        // 150 % of 540x960 is past the display: the window keeps its shape inside it.
        {"the window at 150 %", open + "60 tap settings_window_scale_up\n", {563, 1000}, {563, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        EXPECT_EQ(settingsWindowRun(dir, c.script, 70), c.window);
        EXPECT_EQ(settingsWindowRun(dir, "", 10), c.nextStart) << "the next start";
    }
}

}  // namespace
}  // namespace zv
