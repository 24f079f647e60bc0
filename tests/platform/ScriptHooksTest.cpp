// The input script's hooks for screen tests, in the real engine headless: keys and gamepad buttons
// through the engine's own map, taps on named interface elements, the window going to the background
// and back, the close request, the wall clock, and the report's list of what the interface shows.

#include "support/HeadlessGame.h"
#include "support/RawDb.h"

#include "platform/ScriptHooks.h"
#include "platform/core/DateTime.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/scene/GameObject.h"
#include "platform/services/App.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "progress/Prefs.h"
#include "progress/PrefsEncoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace zv {
namespace {

// Plays input scripts through the headless engine and checks what they cause: parse errors, key
// states, focus and clicks, pauses, the end of a run and the game's clock. ScriptedGame writes a
// script to disk, starts the engine on it and adds a Probe, which records one entry per frame so
// that a script's frame number is also the index to look up. Menu supplies named buttons for the
// tap tests. Tests either step a chosen number of frames or call run() for the exit status, while
// two start the real binary through runGame() to see its messages and stored data.
TEST(ScriptHooksTest, ParsesTheNewLinesAndNamesTheBadOnes) {
    ScriptHooks hooks({});
    InputScript s;
    hooks.install(s);
    ASSERT_TRUE(s.parse("0 key Escape\n0 key return\n0 key Keypad Enter\n0 key F11\n0 key a\n1 pad a\n1 pad start\n"
                        "2 tap resume\n3 background\n3 foreground\n4 quit\n5 clock +3600\n5 clock +0.5\n5 clock +0\n",
                        "t"))
        << s.error();
    // Five keys, two gamepad buttons, one tap, background, foreground, quit and three clock lines
    // make 14.
    EXPECT_EQ(s.eventCount(), 14u);

    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 key", "t:1: 'key' expects a key's name"},
        {"1 key enter", "t:1: 'key' expects a key the game uses, by SDL's name (Escape, Return, Space, Tab, Up, "
                        "F11...); 'enter' is not one"},
        {"1 key F5", "t:1: 'key' expects a key the game uses"},
        {"0 left\n1 key Escape now", "t:2: 'key' expects a key the game uses"},
        {"1 pad", "t:1: 'pad' expects a, b, x, y, start, back, up, down, left or right"},
        {"1 pad z", "t:1: 'pad' expects a, b"},
        {"1 pad a b", "t:1: 'pad' expects a, b"},
        {"1 tap", "t:1: 'tap' expects the name of an interface element"},
        {"1 tap two words", "t:1: 'tap' expects the name"},
        {"1 background now", "t:1: 'background' takes no arguments"},
        {"1 foreground 2", "t:1: 'foreground' takes no arguments"},
        {"1 quit please", "t:1: 'quit' takes no arguments"},
        {"1 clock 3600", "t:1: 'clock' expects +SECONDS, 0 to 1000000000"},
        {"1 clock +-5", "t:1: 'clock' expects +SECONDS"},
        {"1 clock +", "t:1: 'clock' expects +SECONDS"},
        {"1 clock +1e5", "t:1: 'clock' expects +SECONDS"},
        {"1 clock +inf", "t:1: 'clock' expects +SECONDS"},
        {"1 clock +2000000000", "t:1: 'clock' expects +SECONDS"},
        {"1 clock +5 +5", "t:1: 'clock' expects +SECONDS"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(s.parse(c.text, "t")) << c.text;
        // rfind() with position 0 looks only at the start of the string, so this is a "begins
        // with" test.
        EXPECT_EQ(s.error().rfind(c.error, 0), 0u) << s.error();
    }

    // The hooks above, made with a default host, accept clock lines; only the headless flag
    // differs here, so the refusal comes from it alone.
    ScriptHooks::Host windowed;
    windowed.headless = false;
    ScriptHooks windowHooks(windowed);
    InputScript w;
    windowHooks.install(w);
    EXPECT_FALSE(w.parse("1 clock +5", "w"));
    EXPECT_EQ(w.error().rfind("w:1: 'clock' moves the clock of a headless run only", 0), 0u) << w.error();
}

// What the script's frames left in Input, the application pause and the clock, frame by frame.
class Probe : public Component {
    ZV_COMPONENT(Probe)
public:
    struct Seen {
        bool backPressed, backReleased, enterDown, enterUp, escapeDown, escapeUp;
        int64_t now;
    };
    void update() override {
        // The values are matched to the fields of Seen by position. Six of them are bools, so a
        // changed order would still compile and swap their meaning.
        seen.push_back({Input::backPressed(), Input::backReleased(), Input::keyDown(Key::Enter), Input::keyUp(Key::Enter),
                        Input::keyDown(Key::Escape), Input::keyUp(Key::Escape), readsClock ? DateTime::now() : 0});
    }
    // Records each call, not just the latest state, so that a repeated pause would show up as an
    // extra entry.
    void onApplicationPause(bool paused) override { pauses.push_back(paused); }
    bool readsClock = false;  // only a started clock: tests never read the device's
    std::vector<Seen> seen;   // by frame, from frame 0
    std::vector<bool> pauses;
};

// The engine headless on an empty scene, playing script.
class ScriptedGame {
public:
    explicit ScriptedGame(const std::string& script, const std::function<void(EngineConfig&)>& tweak = {}) {
        // Written and closed before the engine is built, since the configuration below names this
        // file.
        std::ofstream(dir_.file("in.txt")) << script;
        game_ = std::make_unique<test::HeadlessGame>("bench_empty", 1, [&](EngineConfig& c) {
            c.inputFile = dir_.file("in.txt");
            // Runs last, so a test can override what was set before it.
            if (tweak) tweak(c);
        });
        // The probe is added before the first step, which makes seen[0] frame 0. It stays null
        // when the engine did not start, so tests assert ok() before using it.
        if (game_->ok()) probe = game_->scene().createObject("Probe")->addComponent<Probe>();
    }
    bool ok() const { return game_->ok(); }
    test::HeadlessGame& game() { return *game_; }
    Engine& engine() { return game_->engine(); }

    Probe* probe = nullptr;

private:
    // Declared before the game so that it is destroyed after it: the engine is gone before the
    // folder that holds its script.
    test::TempDir dir_;
    std::unique_ptr<test::HeadlessGame> game_;
};

TEST(ScriptHooksTest, KeysAndGamepadButtonsReachInputAsRealOnes) {
    ScriptedGame g("2 key Escape\n5 pad b\n7 pad a\n10 key Keypad Enter\n12 key F11\n");
    ASSERT_TRUE(g.ok());
    // Plays frames 0 to 13, one more than the last scripted frame, so the release of F11 falls
    // within the run too.
    g.game().step(14);
    const auto& f = g.probe->seen;
    ASSERT_EQ(f.size(), 14u);
    EXPECT_TRUE(f[2].escapeDown && f[2].backPressed && !f[2].backReleased) << "pressed in its frame";
    EXPECT_TRUE(f[3].escapeUp && f[3].backReleased && !f[3].backPressed) << "released in the next";
    EXPECT_FALSE(f[4].backPressed || f[4].backReleased);
    // Back from the gamepad is pressed and released within frame 5, while Escape takes two frames,
    // down in 2 and up in 3.
    EXPECT_TRUE(f[5].backPressed && f[5].backReleased) << "a gamepad's B is the back key";
    EXPECT_FALSE(f[6].backReleased);
    EXPECT_TRUE(f[7].enterDown && !f[7].backPressed) << "A presses";
    EXPECT_TRUE(f[8].enterUp);
    EXPECT_TRUE(f[10].enterDown && f[11].enterUp) << "the keypad's Enter is Enter";
    EXPECT_FALSE(g.engine().scriptFailed()) << "F11 has no window to fill, and says so in the log only";
}

TEST(ScriptHooksTest, TabDownAndUpMoveTheFocusAndEnterSpaceAndPadAPress) {
    ScriptedGame g("2 key Tab\n4 key Down\n6 key Up\n8 key Return\n10 key Down\n12 key Space\n14 pad down\n16 pad a\n");
    ASSERT_TRUE(g.ok());
    GameObject* canvas = g.game().scene().createObject("Canvas");
    canvas->addComponent<UiCanvas>();
    std::array<UiButton*, 3> buttons{};
    std::array<int, 3> clicks{};
    for (int i = 0; i < 3; i++) {
        GameObject* o = g.game().scene().createObject("Button", canvas);
        auto* r = o->addComponent<UiRect>();
        // Places the buttons at -400, 0 and 400. A larger y is lower on the screen, so Down goes
        // from button 0 to button 1.
        r->anchoredPosition = {0, -400.0f + 400.0f * i};
        r->sizeDelta = {500, 150};
        o->addComponent<UiImage>();
        buttons[i] = o->addComponent<UiButton>();
        // The index is captured by value, since the loop variable is gone by the time a click
        // arrives.
        buttons[i]->onClick = [&clicks, i] { clicks[i]++; };
    }
    // Each entry stops right after the frame of one scripted event. Tab in frame 2 is checked once
    // 3 frames have played, and Return in frame 8 once 9 have, so the click must come with the
    // press and not wait for the release.
    struct Step {
        int toFrame;
        int focused;
        std::array<int, 3> clicks;
    } steps[] = {
        {3, 0, {0, 0, 0}},  {5, 1, {0, 0, 0}},  {7, 0, {0, 0, 0}},  {9, 0, {1, 0, 0}},
        {11, 1, {1, 0, 0}}, {13, 1, {1, 1, 0}}, {15, 2, {1, 1, 0}}, {17, 2, {1, 1, 1}},
    };
    int played = 0;
    for (const Step& s : steps) {
        // step() takes a number of frames, not a target, so the frames already played are
        // subtracted: 3 first, then 5 - 3 = 2.
        g.game().step(s.toFrame - played);
        played = s.toFrame;
        EXPECT_EQ(UiSystem::focused(), buttons[s.focused]) << "after frame " << s.toFrame - 1;
        EXPECT_TRUE(UiSystem::focusVisible());
        EXPECT_EQ(clicks, s.clicks) << "after frame " << s.toFrame - 1;
    }
}

// A canvas showing "menu": a button "play" (its label below it, in colour tags), a greyed "locked" one,
// and a button with no name.
struct Menu {
    explicit Menu(Scene& scene) {
        GameObject* canvas = scene.createObject("Canvas");
        canvas->addComponent<UiCanvas>()->screen = "menu";
        auto button = [&](const char* name, Gui::Rect r) {
            GameObject* o = scene.createObject(name, canvas);
            auto* rt = o->addComponent<UiRect>();
            // With both anchors and the pivot at the top left corner, the rectangle reads as plain
            // canvas coordinates, which the report test then scales to pixels.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->anchoredPosition = {r.x, r.y};
            rt->sizeDelta = {r.w, r.h};
            rt->uiName = name;
            o->addComponent<UiImage>();
            return o->addComponent<UiButton>();
        };
        play = button("play", {100, 200, 400, 160});
        // The callbacks capture this, so a Menu must not be copied or moved and has to live as
        // long as the game is being stepped.
        play->onClick = [this] { playClicks++; };
        GameObject* label = scene.createObject("Label", &play->gameObject());
        label->addComponent<UiRect>()->stretch();
        // The report is expected to give this text without its colour tags, as "PLAY NOW", and to
        // credit the child's text to the button.
        label->addComponent<UiText>()->setText("<color=#FFD700>PLAY</color> NOW");
        locked = button("locked", {100, 500, 400, 160});
        locked->interactable = false;
        locked->onClick = [this] { lockedClicks++; };
        // Has no name to tap it by, so the report must leave it out and list two elements, not
        // three.
        button("", {100, 800, 400, 160});
    }
    UiButton* play = nullptr;
    UiButton* locked = nullptr;
    int playClicks = 0, lockedClicks = 0;
};

// In the square picture the playfield is 1080 * 9 / 16 = 607.5 wide, taken as 608, which leaves
// (1080 - 608) / 2 = 236 pixels on each side. The scale is 1080 / 1920 = 0.5625, so the button's x
// of 100 becomes 236 + 56.25 = 292.25, reported to one decimal as 292.3, and its y of 200 becomes
// 112.5.
TEST(ScriptHooksTest, ATapClicksTheNamedButtonOnceAndTheReportListsWhatIsShown) {
    struct Case {
        const char* size;
        int width, height;
        float originX, scale;  // where the 9:16 playfield lies in the picture
    } cases[] = {
        {"540x960", 540, 960, 0, 0.5f},
        {"1080x1080, drawn: bars left and right", 1080, 1080, 236, 1080 / 1920.0f},
    };
    for (const Case& c : cases) {
        ScriptedGame g("3 tap play\n", [&](EngineConfig& e) {
            e.width = c.width;
            e.height = c.height;
            // Only the case with bars turns drawing on, so the positions are checked both with and
            // without it.
            e.render = c.width != 540;
        });
        ASSERT_TRUE(g.ok());
        Menu menu(g.game().scene());
        // Runs well past the tap in frame 3, so a second click from the same tap would be counted.
        g.game().step(10);
        EXPECT_EQ(menu.playClicks, 1) << c.size;
        EXPECT_FALSE(g.engine().scriptFailed());

        Json ui = g.engine().buildReport()["ui"];
        ASSERT_EQ(ui.size(), 2u) << c.size << ": " << ui.dump();
        EXPECT_EQ(ui[0], (Json{{"name", "play"}, {"screen", "menu"}, {"text", "PLAY NOW"},
                               {"x", std::round((c.originX + 100 * c.scale) * 10) / 10},
                               {"y", std::round(200 * c.scale * 10) / 10},
                               {"w", std::round(400 * c.scale * 10) / 10},
                               {"h", std::round(160 * c.scale * 10) / 10}, {"enabled", true}}))
            << c.size << ": " << ui[0].dump();
        EXPECT_EQ(ui[1]["name"], "locked");
        EXPECT_EQ(ui[1]["text"], "");
        EXPECT_EQ(ui[1]["enabled"], false);
    }
}

TEST(ScriptHooksTest, ATapOnWhatIsNotShownOrNotEnabledEndsTheRunWithStatusTwo) {
    // Four ways for a button to be out of reach: disabled itself, moved beyond the screen's edge,
    // inside a group that is not interactable, and inside a group with zero alpha.
    struct Case {
        const char* script;
        std::function<void(Menu&)> change;
    } cases[] = {
        {"3 tap locked\n", {}},
        {"3 tap play\n", [](Menu& m) { m.play->gameObject().getComponent<UiRect>()->anchoredPosition.x = 5000; }},
        {"3 tap play\n", [](Menu& m) { m.play->gameObject().addComponent<UiGroup>()->interactable = false; }},
        {"3 tap play\n", [](Menu& m) { m.play->gameObject().addComponent<UiGroup>()->setColor({1, 1, 1, 0}); }},
    };
    for (const Case& c : cases) {
        ScriptedGame g(c.script, [](EngineConfig& e) { e.frames = 30; });
        ASSERT_TRUE(g.ok());
        Menu menu(g.game().scene());
        if (c.change) c.change(menu);
        EXPECT_EQ(g.engine().run(), 2) << c.script;
        // Frames 0 to 3 make 4, far short of the 30 allowed.
        EXPECT_EQ(g.engine().frame(), 4) << "the run ends with the frame of the tap";
        EXPECT_EQ(menu.playClicks + menu.lockedClicks, 0);
    }
}

int runGame(const std::vector<std::string>& args, std::string& errors) {
    test::TempDir out;
    std::string cmd = ZORVANE_BINARY;
    // The single quotes keep spaces and special characters from the shell, but an argument must
    // not contain a single quote itself.
    for (const std::string& a : args) cmd += " '" + a + "'";
    // Without a data folder from the caller the run gets a temporary one, local to this call. A
    // test that wants to read the stored data afterwards has to pass its own.
    if (std::find(args.begin(), args.end(), "--data-dir") == args.end()) cmd += " --data-dir " + out.file("data");
    cmd += " 2>" + out.file("err.txt") + " >/dev/null";
    int rc = std::system(cmd.c_str());
    std::ifstream in(out.file("err.txt"));
    std::stringstream ss;
    ss << in.rdbuf();
    errors = ss.str();
    // std::system() returns a wait status that must be unpacked before it can be compared with an
    // exit code. A shell that did not exit normally gives -1.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

TEST(ScriptHooksTest, TheGameSaysWhichLineTappedWhatIsNotThere) {
    test::TempDir dir;
    std::ofstream(dir.file("in.txt")) << "# the title, then a tap\n3 tap no_such_button\n";
    std::string errors;
    EXPECT_EQ(runGame({"--headless", "--scene", "bench_empty", "--frames", "30", "--input", dir.file("in.txt"),
                       "--report", dir.file("r.json")},
                      errors),
              2);
    EXPECT_NE(errors.find("zorvane: " + dir.file("in.txt") +
                          ":2: tap no_such_button: no element of that name is shown (shown: nothing)"),
              std::string::npos)
        << errors;
    auto report = loadJsonFile(dir.file("r.json"));
    ASSERT_TRUE(report) << "the run still ends properly";
    EXPECT_EQ((*report)["frames"], 4);

    EXPECT_EQ(runGame({"--clock", "2026-01-01T00:00:00", "--frames", "1"}, errors), 2);
    EXPECT_NE(errors.find("zorvane: --clock expects --headless beside it"), std::string::npos) << errors;
}

TEST(ScriptHooksTest, BackgroundAndForegroundPauseAndResumeTheApplication) {
    ScriptedGame g("2 background\n3 background\n6 foreground\n8 background\n");
    ASSERT_TRUE(g.ok());
    g.game().step(10);
    // Frame 2 pauses, frame 6 resumes and frame 8 pauses again; the background in frame 3 adds no
    // entry.
    EXPECT_EQ(g.probe->pauses, (std::vector<bool>{true, false, true})) << "a second background is no news";
}

TEST(ScriptHooksTest, QuitEndsTheRunOrAsksTheCloseHandler) {
    {
        ScriptedGame g("5 quit\n", [](EngineConfig& e) { e.frames = 30; });
        ASSERT_TRUE(g.ok());
        EXPECT_EQ(g.engine().run(), 0);
        // The frame with the quit is still completed, so frames 0 to 5 make 6.
        EXPECT_EQ(g.engine().frame(), 6);
    }
    {
        ScriptedGame g("5 quit\n9 quit\n", [](EngineConfig& e) { e.frames = 30; });
        ASSERT_TRUE(g.ok());
        std::vector<long long> asked;
        App::setCloseHandler([&] { asked.push_back(g.engine().frame()); });
        EXPECT_EQ(g.engine().run(), 0);
        // The handler refers to local variables of this block, so it is taken out before they go.
        // No fatal assertion stands between setting and clearing it, since that would return early
        // and leave it in place.
        App::setCloseHandler({});
        EXPECT_EQ(g.engine().frame(), 30) << "the handler decides, and it did not quit";
        EXPECT_EQ(asked, (std::vector<long long>{5, 9}));
    }
}

TEST(ScriptHooksTest, TheClockStartsWhereToldMovesWithTheGameAndJumps) {
    const int64_t start = DateTime::fromCivil(2031, 5, 17, 8, 15, 0);
    const int64_t second = DateTime::TICKS_PER_SECOND;
    ScriptedGame g("60 clock +3600\n90 clock +0.5\n", [&](EngineConfig& e) { e.clockStart = start; });
    ASSERT_TRUE(g.ok());
    // Set before the first step; otherwise the first entries would hold 0 instead of a time.
    g.probe->readsClock = true;
    g.game().step(120);
    const auto& f = g.probe->seen;
    ASSERT_EQ(f.size(), 120u);
    // Frame n has played n + 1 frames of 1/60 s; a millisecond covers the float steps' rounding.
    EXPECT_NEAR(f[0].now, start + second / 60, second / 1000);
    EXPECT_NEAR(f[59].now, start + second, second / 1000);
    // The jump applies in frame 60 itself, so its reading has the full hour plus the 61 frames
    // played by then.
    EXPECT_NEAR(f[60].now, start + 3600 * second + 61 * second / 60, second / 1000);
    // 120 frames are 2 seconds, to which the two jumps add 3600 and 0.5 seconds.
    EXPECT_NEAR(f[119].now, start + 3600 * second + second / 2 + 2 * second, second / 1000);
}

TEST(ScriptHooksTest, TheClockFlagDatesWhatTheGameStores) {
    test::TempDir dir;
    std::string errors;
    ASSERT_EQ(runGame({"--headless", "--scene", "game", "--frames", "3", "--clock", "2031-05-17T08:15:00",
                       "--data-dir", dir.file("data")},
                      errors),
              0)
        << errors;
    test::RawDb db(dir.file("data/prefs.sqlite3"));
    // The time is stored as two 32-bit halves under two keys that differ in their suffix. A key
    // without exactly one row gives -1.
    auto half = [&](const char* suffix) {
        auto rows = db.rows(std::string("SELECT value FROM prefs WHERE key = '") + Prefs::FIRST_GAME_LAUNCH_TIME +
                            suffix + "'");
        return rows.size() == 1 ? std::stoll(rows[0]) : -1;
    };
    int64_t firstLaunch = PrefsEncoding::joinInt64(static_cast<int32_t>(half(Prefs::LOW_BITS_SUFFIX)),
                                                   static_cast<int32_t>(half(Prefs::HIGH_BITS_SUFFIX)));
    // Three frames move the clock by only a twentieth of a second, so a tolerance of one second is
    // ample while the machine's own date would still fail.
    EXPECT_NEAR(firstLaunch, DateTime::fromCivil(2031, 5, 17, 8, 15, 0), DateTime::TICKS_PER_SECOND)
        << "the first launch is dated by the clock the run was given";
}

}  // namespace
}  // namespace zv
