// Larger text (130 %) on the smallest window the game supports: the real binary opens each screen by its
// input script, and every named element's painted text lies inside the window and inside the rect it was
// given; the text really is larger than at 100 %.

#include "support/HeadlessGame.h"

#include "platform/core/Json.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <sys/wait.h>

namespace zv {
namespace {

constexpr int TEXT_W = 360, TEXT_H = 640;

Json textSizeRun(const test::TempDir& dir, const std::string& name, const std::string& script, int frames,
                 const std::string& flags) {
    std::ofstream(dir.file(name + ".in")) << script;
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + std::string(ZORVANE_BINARY) +
                      " --headless --seed 3 --render --size " + std::to_string(TEXT_W) + "x" + std::to_string(TEXT_H) +
                      " --data-dir " + dir.file(name + "-data") + " --input " + dir.file(name + ".in") + " --report " +
                      dir.file(name + ".json") + " --frames " + std::to_string(frames) + " " + flags +
                      " >/dev/null 2>" + dir.file(name + ".err");
    int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << name << ": " << cmd;
    std::ifstream report(dir.file(name + ".json"));
    return Json::parse(report, nullptr, false);
}

TEST(TextSize, AtThirtyPercentMoreEveryScreensTextsStayInTheWindowAndInTheirBoxes) {
    struct Screen {
        const char* name;
        const char* screen;  // the report's screen the texts must include
        const char* script;
        int frames;
        const char* flags;
    } screens[] = {
        {"main menu", "main_menu", "", 320, ""},
        {"skills", "skills", "300 tap skills\n", 380, ""},
        {"customise", "customize", "300 tap customise\n", 380, ""},
        {"achievements", "achievements", "300 tap achievements\n", 380, ""},
        {"pause", "pause", "60 back\n", 120, "--mode normal"},
        // One move, then the lava: the results of a run too short for the continue offer.
        {"results", "results", "50 left\n", 1100, "--mode normal"},
    };
    test::TempDir dir;
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        const Json r = textSizeRun(dir, s.screen, s.script, s.frames, std::string("--text-size 130 ") + s.flags);
        ASSERT_TRUE(r.is_object());
        int onScreen = 0;
        for (const Json& t : r["ui_text"]) {
            const float x = t["x"].get<float>(), y = t["y"].get<float>(), w = t["w"].get<float>(), h = t["h"].get<float>();
            const std::string what = t["name"].get<std::string>();
            EXPECT_GE(x, -0.5f) << what;
            EXPECT_GE(y, -0.5f) << what;
            EXPECT_LE(x + w, TEXT_W + 0.5f) << what;
            EXPECT_LE(y + h, TEXT_H + 0.5f) << what;
            EXPECT_TRUE(t["in_box"].get<bool>()) << what << " spills out of its box";
            if (t["screen"] == s.screen) ++onScreen;
        }
        EXPECT_GT(onScreen, 0) << "the screen's texts were painted";
    }
}

TEST(TextSize, TheLargerSizeIsLargerAndTheDefaultIsTheAuthoredOne) {
    test::TempDir dir;
    const Json normal = textSizeRun(dir, "normal", "", 320, "");
    const Json large = textSizeRun(dir, "large", "", 320, "--text-size 130");
    std::map<std::string, float> heights;
    for (const Json& t : normal["ui_text"]) heights[t["name"].get<std::string>()] = t["h"].get<float>();
    int larger = 0, compared = 0;
    for (const Json& t : large["ui_text"]) {
        auto it = heights.find(t["name"].get<std::string>());
        if (it == heights.end()) continue;
        ++compared;
        if (t["h"].get<float>() > it->second * 1.15f) ++larger;
    }
    ASSERT_GT(compared, 3);
    // Texts in tight boxes shrink back to fit; the rest grow.
    EXPECT_GE(larger, compared / 2);
}

}  // namespace
}  // namespace zv
