// The engine end to end: the headless runner's flags, report, screenshot, scripted input, the settings
// store at start-up, and the main loop's fixed step.

#include "support/HeadlessGame.h"

#include "platform/graphics/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/Dialog.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/core/Json.h"
#include "platform/store/Settings.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <SDL2/SDL_image.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

// Runs the real program as a separate process and returns its exit status. Error output goes to a
// temporary file that is removed on return, so it is read before that, and it replaces what the
// errors string held. The arguments reach the shell as they are, so paths must not contain spaces.
int runGame(const std::string& args, std::string* errors = nullptr) {
    test::TempDir out;
    std::string cmd = std::string(ZORVANE_BINARY) + " --scene demo " + args + " 2>" + out.file("err.txt") + " >/dev/null";
    int rc = std::system(cmd.c_str());
    if (errors) {
        std::ifstream in(out.file("err.txt"));
        std::stringstream ss;
        ss << in.rdbuf();
        *errors = ss.str();
    }
    // A process that did not exit normally gives -1, which matches neither the 0 nor the 2 the
    // tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(HeadlessRunner, WritesTheReportAndTheScreenshotOfTheDemo) {
    test::TempDir dir;
    std::string args = "--headless --frames 120 --screenshot " + dir.file("shot.png") +
                       " --screenshot-frame 60 --report " + dir.file("r.json") + " --data-dir " + dir.file("data");
    ASSERT_EQ(runGame(args), 0);
    auto report = loadJsonFile(dir.file("r.json"));
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["frames"], 120);
    // 120 frames at 60 a second.
    EXPECT_NEAR((*report)["sim_seconds"].get<double>(), 2.0, 1e-6);
    for (const char* k : {"seed", "peak_rss_kb", "objects_alive_max", "objects_alive_end"})
        EXPECT_TRUE(report->contains(k)) << k;
    // Only the presence of the timings is checked, as their values depend on the machine.
    for (const char* k : {"median", "p99", "max"}) {
        EXPECT_TRUE((*report)["frame_cpu_us"].contains(k));
        EXPECT_TRUE((*report)["render_cpu_us"].contains(k));
    }
    EXPECT_GT((*report)["objects_alive_max"].get<int>(), 5) << "the demo's blocks were built";

    SDL_Surface* img = IMG_Load(dir.file("shot.png").c_str());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->w, 540);
    EXPECT_EQ(img->h, 960);
    SDL_FreeSurface(img);
}

TEST(HeadlessRunner, BadCommandLinesAndScriptsExitWithStatusTwo) {
    std::string err;
    EXPECT_EQ(runGame("--headless --no-such-flag", &err), 2);
    EXPECT_NE(err.find("unknown flag '--no-such-flag'"), std::string::npos);
    EXPECT_NE(err.find("usage:"), std::string::npos);
    EXPECT_EQ(runGame("--headless --frames", &err), 2);
    EXPECT_EQ(runGame("--headless --frames ten", &err), 2);

    test::TempDir dir;
    std::ofstream(dir.file("in.txt")) << "0 left\n# a comment\n\n12 jump\n";
    EXPECT_EQ(runGame("--headless --frames 10 --data-dir " + dir.file("d") + " --input " + dir.file("in.txt"), &err), 2);
    EXPECT_NE(err.find("in.txt:4: unknown event 'jump'"), std::string::npos) << err;
    // The script is a plain file, so it serves here as a path that exists but is not a folder.
    EXPECT_EQ(runGame("--headless --frames 1 --pictures-dir " + dir.file("in.txt"), &err), 2);
    EXPECT_NE(err.find("--pictures-dir expects a folder"), std::string::npos) << err;
}

// A real window on a virtual display, drawn by the GPU renderer SDL offers there and by our own
// software drawing copied to the window (--software): both show the demo and stop cleanly.
TEST(WindowedGame, DrawsInAWindowWithTheRendererAndInSoftware) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    // The empty string leaves the choice of renderer to the game.
    for (const char* mode : {"", "--software"}) {
        test::TempDir dir;
        // The display's libraries (D-Bus, the GL driver) keep allocations at exit that LeakSanitizer
        // would report; leaks of our own are the headless tests' and the soak's to find.
        std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(ZORVANE_BINARY) + " --scene demo " + mode + " --frames 30 --data-dir " +
                          dir.file("data") + " --screenshot " + dir.file("shot.png") + " 2>" + dir.file("err.txt") +
                          " >/dev/null";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << mode << ": " << cmd;
        std::ifstream log(dir.file("data") + "/zorvane.log");
        std::stringstream text;
        text << log.rdbuf();
        // A frame that could not be shown is reported in the log, so the exit status alone would
        // not tell.
        EXPECT_EQ(text.str().find("cannot show the frame"), std::string::npos) << text.str();
        // True only for the software run, since the other mode is an empty string.
        if (*mode) {
            EXPECT_NE(text.str().find("renderer: drawing in software, as asked"), std::string::npos);
        }
        SDL_Surface* img = IMG_Load(dir.file("shot.png").c_str());
        ASSERT_NE(img, nullptr) << mode;
        EXPECT_EQ(img->w, 540);
        EXPECT_EQ(img->h, 960);
        SDL_FreeSurface(img);
    }
}

// Full screen on a display with no window manager (the virtual one): the frame, the HUD with it, fits
// the window while full screen and again once back in the window, where nobody but the game restores the
// window's size. The script's F11 acts on the window as the key does.
TEST(WindowedGame, FullScreenOnAndOffKeepsTheFrameAndTheHudInTheWindow) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run here";
    struct Case {
        const char* renderer;
        const char* script;
        int width, height;  // the window's size at the screenshot: the display's, or the window's own
    } cases[] = {
        {"", "5 key F11\n", 600, 1000},
        {"", "5 key F11\n20 key F11\n", 540, 960},
        {"--software", "5 key F11\n", 600, 1000},
        {"--software", "5 key F11\n20 key F11\n", 540, 960},
    };
    // The display is 600 by 1000 and the window 540 by 960, so the size in the report tells which
    // of the two states the game ended in. One F11 stays full screen; the second, at frame 20,
    // goes back and leaves 15 frames to settle before the end at 36.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.renderer) + " " + c.script);
        test::TempDir dir;
        std::ofstream(dir.file("in.txt")) << c.script;
        std::string cmd = "xvfb-run -a -s '-screen 0 600x1000x24' env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "
                          "ASAN_OPTIONS=detect_leaks=0 " +
                          std::string(ZORVANE_BINARY) + " --mode normal " + c.renderer + " --frames 36 --data-dir " +
                          dir.file("data") + " --input " + dir.file("in.txt") + " --screenshot " +
                          dir.file("shot.png") + " --report " + dir.file("r.json") + " 2>" + dir.file("err.txt") +
                          " >/dev/null";
        int rc = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << cmd;
        auto report = loadJsonFile(dir.file("r.json"));
        ASSERT_TRUE(report && report->contains("window"));
        int w = (*report)["window"]["w"], h = (*report)["window"]["h"];
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        SDL_Surface* img = IMG_Load(dir.file("shot.png").c_str());
        ASSERT_NE(img, nullptr);
        // The picture must follow the window, not keep the size the game started with.
        EXPECT_EQ(img->w, w);
        EXPECT_EQ(img->h, h);
        SDL_FreeSurface(img);
        int hudShown = 0;
        for (const Json& e : (*report)["ui"]) {
            if (e["screen"] != "hud") continue;
            hudShown++;
            float x = e["x"], y = e["y"], ew = e["w"], eh = e["h"];
            // The half unit of slack on the right and bottom edges allows for rounding when the
            // frame is scaled.
            EXPECT_TRUE(x >= 0 && y >= 0 && x + ew <= w + 0.5f && y + eh <= h + 0.5f)
                << e["name"] << " at " << x << "," << y << " " << ew << "x" << eh;
        }
        // Without this a HUD that is missing altogether would pass, as the loop would have nothing
        // to check.
        EXPECT_GE(hudShown, 3) << "the score, the diamonds and the pause button";
    }
}

TEST(InputScriptTest, ParsesEveryEventAndRejectsMalformedLines) {
    InputScript s;
    ASSERT_TRUE(s.parse("1 left\n2 down 10 20\n2 move 11.5 20\n2 up 12 20\n3 right\n5 back\n", "t"));
    EXPECT_EQ(s.eventCount(), 6u);
    // Parsing applies nothing, so the next frame is still that of the first event.
    EXPECT_EQ(s.nextFrame(), 1);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"x left", "t:1: expected a frame number first"},
        {"-1 left", "t:1: expected a frame number first"},
        {"4", "t:1: expected an event after the frame number"},
        {"1 left now", "t:1: 'left' takes no arguments"},
        {"1 down 5", "t:1: 'down' expects two numbers: X Y"},
        {"1 move a b", "t:1: 'move' expects two numbers: X Y"},
        {"0 left\n1 fly", "t:2: unknown event 'fly'"},
        {"1 answer maybe", "t:1: 'answer' expects yes or no"},
        {"3 right\n1 left", "t:2: frame 1 comes after frame 3; lines go in frame order"},
    };
    // The answer event belongs to dialogs and is registered by them. It has to be known before the
    // loop, or its case would fail as an unknown event instead of a bad argument.
    Dialog::registerScriptVerb();
    for (auto& c : cases) {
        EXPECT_FALSE(s.parse(c.text, "t")) << c.text;
        // Searching backwards from position 0 can match only at the very start, so this checks the
        // beginning of the message and lets more text follow.
        EXPECT_EQ(s.error().rfind(c.error, 0), 0u) << s.error();
    }

    // Input is global, so whatever earlier tests pressed is cleared first. The same script object
    // then parses again, which must replace the nine failed attempts.
    Input::reset();
    ASSERT_TRUE(s.parse("0 down 10 20\n1 up 30 40\n1 left\n", "t"));
    // A new input frame has to begin before the events are applied, because presses and releases
    // last for one frame only. Held lasts from the down to the up, across frames.
    Input::beginFrame();
    s.apply(0);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    Input::beginFrame();
    // Both events of frame 1 arrive in this one call, so the release and the left move are seen
    // together.
    s.apply(1);
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_EQ(Input::pointerPosition(), (Vec2{30, 40}));
    EXPECT_TRUE(Input::moveLeftPressed());
}

TEST(HeadlessRunner, ScriptedDialogAnswerReachesTheCallback) {
    test::HeadlessGame game;
    ASSERT_TRUE(game.ok());
    // -1 means no answer yet; the callback makes it 0 for no and 1 for yes.
    int answered = -1;
    ASSERT_TRUE(Dialog::ask("Exit Game", "Do you want to exit the game?", [&](bool yes) { answered = yes; }));
    EXPECT_FALSE(Dialog::ask("Again", "?", [](bool) {})) << "one dialog at a time";
    game.step(30);
    EXPECT_EQ(answered, -1) << "unanswered, it stays open";
    // The callback runs inside this call: the result is checked with no step in between. It is the
    // first question's callback, so the refused second one did not replace it.
    Dialog::answer(false);
    EXPECT_EQ(answered, 0);
    EXPECT_FALSE(Dialog::isOpen());
}

TEST(HeadlessRunner, SameSeedAndInputDrawTheSameBytes) {
    test::TempDir dir;
    for (const char* name : {"a.png", "b.png"}) {
        // Each run has its own data folder, so the second cannot start from settings the first one
        // saved.
        std::string args = "--headless --frames 90 --seed 7 --screenshot " + dir.file(name) + " --data-dir " +
                           dir.file(std::string("d") + name);
        ASSERT_EQ(runGame(args), 0);
    }
    std::ifstream a(dir.file("a.png"), std::ios::binary), b(dir.file("b.png"), std::ios::binary);
    std::stringstream sa, sb;
    sa << a.rdbuf();
    sb << b.rdbuf();
    // Two missing or empty files would also be equal, so the picture must have some content first.
    EXPECT_GT(sa.str().size(), 1000u);
    EXPECT_EQ(sa.str(), sb.str());
}

TEST(HeadlessRunner, GarbageSettingsStoreIsMovedAsideAndTheGameStartsEmpty) {
    test::TempDir dir;
    // Opening a file for writing does not create its folder, and the broken store has to be there
    // before the first start.
    std::filesystem::create_directories(dir.file("data"));
    // 4096 equal bytes, without the header an SQLite database begins with.
    std::ofstream(dir.file("data/prefs.sqlite3"), std::ios::binary) << std::string(4096, '\x5a');
    std::string err;
    ASSERT_EQ(runGame("--headless --frames 5 --data-dir " + dir.file("data"), &err), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.file("data/prefs.sqlite3.corrupt-1")));
    std::ifstream kept(dir.file("data/prefs.sqlite3.corrupt-1"), std::ios::binary);
    std::stringstream ss;
    ss << kept.rdbuf();
    EXPECT_EQ(ss.str(), std::string(4096, '\x5a')) << "the old store is kept as it was";
    EXPECT_NE(err.find("prefs.sqlite3"), std::string::npos) << "and the move is logged";
}

// Counts the fixed steps it is given, so a test can compare them with the frames played.
class StepCounter : public Component {
    ZV_COMPONENT(StepCounter)
public:
    void fixedUpdate() override { steps++; }
    int steps = 0;
};

TEST(HeadlessRunner, FixedStepRunsFiftyTimesASecondAndClampsAStall) {
    test::HeadlessGame game;
    ASSERT_TRUE(game.ok());
    auto* c = game.scene().createObject("Counter")->addComponent<StepCounter>();
    // Puts the object's first frame before the baseline, so start-up does not count.
    game.step(1);
    int start = c->steps;
    game.step(60);
    // Sixty frames are one second and so 50 steps of 0.02 s. Time left over between frames can
    // move one step across either end of the span.
    EXPECT_NEAR(c->steps - start, 50, 1);
    int before = c->steps;
    // Unclamped, three seconds would ask for 150 steps in a single frame. Both the step count and
    // the frame's delta must stay within their limits.
    game.engine().runFrame(3.0f);  // a stall of 3 s
    EXPECT_LE(c->steps - before, Engine::MAX_FIXED_STEPS);
    EXPECT_LE(Time::deltaTime(), Time::MAX_DELTA);
}

TEST(CameraTest, ScreenAndWorldRoundTripOnATiltedCamera) {
    Screen::setSize(540, 960);  // the centre below is (270, 480)
    Scene scene;
    GameObject* o = scene.createObject("Cam");
    auto* cam = o->addComponent<Camera>();
    cam->orthographicSize = 10;
    o->transform().setPosition(Vec3{3, 40, -10});
    o->transform().setRotation(7);
    // The point is away from the centre and the camera is moved and tilted, so a transform missing
    // from one direction only shows up in the round trip.
    Vec2 w = cam->screenToWorld({100, 200});
    Vec2 back = cam->worldToScreen(w);
    EXPECT_NEAR(back.x, 100, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
    o->transform().setRotation(0);
    // A round trip also succeeds when both directions share the same error, so this compares one
    // point with a known place: the middle of the screen is where the camera stands.
    Vec2 center = cam->screenToWorld({270, 480});
    EXPECT_NEAR(center.x, 3, 1e-4);
    EXPECT_NEAR(center.y, 40, 1e-4);
}

}  // namespace
}  // namespace zv
