/*
 * Runs the game from command line to exit: it checks the flags into a config, brings up SDL, the
 * services and the first scene, loops over frames, then writes what the run owes. A frame reads
 * input, steps the simulation, draws to a window, an offscreen target or nothing, and applies
 * scene switches last. The order is init(), run(), then the destructor; shutdown() runs within
 * run() or, failing that, from the destructor, and does its work once. Much of the state it drives
 * is static (input, time, screen size, settings), so init() resets it and the destructor puts
 * defaults back.
 */
#include "platform/Engine.h"

#include "platform/services/App.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Assets.h"
#include "platform/graphics/Camera.h"
#include "platform/core/CommandLine.h"
#include "platform/core/DateTime.h"
#include "platform/services/Dialog.h"
#include "platform/graphics/Drawable.h"
#include "platform/render/Font.h"
#include "platform/render/Gui.h"
#include "platform/input/Input.h"
#include "platform/input/InputScript.h"
#include "platform/core/Localisation.h"
#include "platform/DesktopWindow.h"
#include "platform/FrameCapturer.h"
#include "platform/core/Log.h"
#include "platform/core/OutputFile.h"
#include "platform/scene/Material.h"
#include "platform/SceneLoader.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/core/Random.h"
#include "platform/render/RenderTarget.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/Network.h"
#include "platform/core/Report.h"
#include "platform/ScriptHooks.h"
#include "platform/SdlInput.h"
#include "platform/render/Screen.h"
#include "platform/core/ScreenJournal.h"
#include "platform/render/ShownPictures.h"
#include "platform/store/Settings.h"
#include "platform/core/Time.h"
#include "platform/scene/TweenManager.h"
#include "platform/ui/UiSystem.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <signal.h>

#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace zv {

namespace {
// The latest engine built. Each engine remembers its predecessor in previous_, so nested engines
// form a chain and the destructor can step back along it.
Engine* activeEngine = nullptr;

using Clock = std::chrono::steady_clock;
float microsSince(Clock::time_point t0) {
    return std::chrono::duration<float, std::micro>(Clock::now() - t0).count();
}

// "WxH", both whole numbers from 16 to 8192, and nothing else.
std::optional<std::pair<int, int>> parseSize(const std::string& text) {
    // "540x960" splits at the first x into "540" and "960". "540x960x2" leaves "960x2" for the
    // second side, where parsing stops at the x, short of the end, and the text is refused.
    auto x = text.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto side = [](std::string_view s) -> std::optional<int> {
        int n = 0;
        auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars reports an overflow through ec and stops at the first character that is no
        // digit, so "99999999999" and "540 " both fail here; a minus sign parses, but then falls
        // to the lower bound.
        if (s.empty() || ec != std::errc() || ptr != s.data() + s.size() || n < 16 || n > 8192) return std::nullopt;
        return n;
    };
    auto w = side(std::string_view(text).substr(0, x));
    auto h = side(std::string_view(text).substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

// SIGINT and SIGTERM end the run as a quit does, at the end of the frame. A second one is not caught:
// it ends a run that no longer answers.
volatile std::sig_atomic_t stopSignal = 0;
// A handler may interrupt any code, so it does no more than store the number; run() reads it
// between frames, and the logging and saving happen there.
void onStopSignal(int signal) { stopSignal = signal; }
struct sigaction previousInt {}, previousTerm {};
// Counts the engines holding the handlers. The handlers go in with the first and the old ones come
// back with the last, so a nested engine neither overwrites the saved actions nor drops the catch
// too early.
int signalUsers = 0;

void catchStopSignals() {
    if (signalUsers++ > 0) return;
    // Cleared before the handlers go in: a signal left from an earlier run would otherwise end
    // this one before its first frame.
    stopSignal = 0;
    struct sigaction a {};
    a.sa_handler = onStopSignal;
    sigemptyset(&a.sa_mask);
    // The reset is per signal: after one SIGINT a second SIGINT has its default action, while a
    // first SIGTERM is still caught.
    a.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &a, &previousInt);
    sigaction(SIGTERM, &a, &previousTerm);
}

void releaseStopSignals() {
    if (signalUsers == 0 || --signalUsers > 0) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
}

// SDL allocates the path it returns, hence the copy and the SDL_free(). Where it can give none,
// the data goes to a folder under the working directory.
std::string defaultDataDir() {
    char* p = SDL_GetPrefPath("", "zorvane");
    if (!p) return "./zorvane-data/";
    std::string s(p);
    SDL_free(p);
    return s;
}
}  // namespace

// ---------------------------------------------------------------- configuration

void EngineConfig::declareFlags() {
    using CommandLine::declare;
    // The texts repeat limits and defaults that the code holds elsewhere, such as the fixed frame
    // time in run() and the last-frame rule in runFrame() and shutdown(); change them together.
    declare({"--headless", "", "run with no window and no audio, at a fixed 1/60 s a frame"});
    declare({"--frames", "N", "stop after N frames (default: run until stopped)"});
    declare({"--seed", "N", "seed of the random source, 0 to 2^64-1"});
    declare({"--data-dir", "DIR", "where settings and the log live"});
    declare({"--input", "FILE", "scripted input, one event a line, in frame order"});
    declare({"--screenshot", "FILE", "write a PNG of one frame"});
    declare({"--screenshot-frame", "N", "the frame to write (default: the one the run ends on)"});
    declare({"--size", "WxH", "headless drawing size (default 540x960)"});
    declare({"--render", "", "headless: draw every frame"});
    declare({"--software", "", "draw the window without the GPU"});
    declare({"--report", "FILE", "write a JSON summary at exit"});
    declare({"--audio", "", "headless: open the audio device and run at real time"});
    declare({"--clock", "DATETIME", "headless: the wall clock starts at YYYY-MM-DDTHH:MM:SS (local) and moves with the game"});
    declare({"--assets", "DIR", "the content folder"});
    declare({"--scene", "NAME", "the scene to start in (default: loading, or game with --mode)"});
    declare({"--offline", "", "behave as if there were no network"});
    declare({"--help", "", "show this help"});
}

// Returns nullopt at the first value refused, so the caller gets a complete config or none. The
// offline switch goes straight to Network rather than into the config, so it takes effect even
// when a later flag is refused.
std::optional<EngineConfig> EngineConfig::fromCommandLine() {
    EngineConfig c;
    c.headless = CommandLine::has("--headless");
    Network::setOffline(CommandLine::has("--offline"));
    c.render = CommandLine::has("--render");
    c.software = CommandLine::has("--software");
    c.audio = CommandLine::has("--audio");
    if (CommandLine::has("--frames")) {
        // Zero is a valid count: run() then stops before its first frame. A config whose frames
        // stay negative has no limit.
        auto v = CommandLine::getInt("--frames", 0);
        if (!v) return std::nullopt;
        c.frames = *v;
    }
    if (CommandLine::has("--seed")) {
        auto v = CommandLine::getUnsigned("--seed");
        if (!v) return std::nullopt;
        c.seed = *v;
    }
    // Must come after --frames, whose value sets the upper bound: with --frames 100 the last frame
    // allowed is 99, and without it there is no practical bound.
    if (CommandLine::has("--screenshot-frame")) {
        // With --frames N, the frames run are 0 to N-1.
        auto v = CommandLine::getInt("--screenshot-frame", 0, c.frames >= 0 ? c.frames - 1 : LLONG_MAX);
        if (!v) return std::nullopt;
        c.screenshotFrame = *v;
    }
    if (auto v = CommandLine::get("--size")) {
        auto size = parseSize(*v);
        if (!size) {
            CommandLine::complain("--size", "WxH, each from 16 to 8192 (e.g. 540x960)");
            return std::nullopt;
        }
        c.width = size->first;
        c.height = size->second;
    }
    // Only a folder is refused here. A script that cannot be loaded is reported by init(), which
    // then sets the failure status to 2.
    if (auto v = CommandLine::get("--input"); v && std::filesystem::is_directory(*v)) {
        CommandLine::complain("--input", "a script file", "a folder");
        return std::nullopt;
    }
    // An output that cannot be written fails before the run rather than after it.
    for (const char* flag : {"--report", "--screenshot"}) {
        auto v = CommandLine::get(flag);
        if (!v) continue;
        // An empty string means the file can be written; otherwise it holds the reason, which goes
        // into the complaint.
        std::string why = OutputFile::whyNotWritable(*v);
        if (!why.empty()) {
            CommandLine::complain(flag, "a file that can be written", why);
            return std::nullopt;
        }
    }
    if (CommandLine::has("--clock")) {
        c.clockStart = DateTime::parseLocal(*CommandLine::get("--clock"));
        if (!c.clockStart) {
            CommandLine::complain("--clock", "a local date and time, YYYY-MM-DDTHH:MM:SS (e.g. 2026-12-24T09:30:00)");
            return std::nullopt;
        }
        if (!c.headless) {
            CommandLine::complain("--clock", "--headless beside it", "a window reads the device's clock");
            return std::nullopt;
        }
    }
    // An empty string stands for a flag not given, and init() and shutdown() test for it. The
    // scene differs: it keeps the config's own default.
    c.dataDir = CommandLine::get("--data-dir").value_or("");
    c.inputFile = CommandLine::get("--input").value_or("");
    c.screenshot = CommandLine::get("--screenshot").value_or("");
    c.report = CommandLine::get("--report").value_or("");
    c.assets = CommandLine::get("--assets").value_or("");
    c.scene = CommandLine::get("--scene").value_or(c.scene);
    return c;
}

// ---------------------------------------------------------------- lifetime

Engine* Engine::active() { return activeEngine; }

// previous_ is set in the initialiser list, before the body replaces activeEngine; the other way
// round the engine would point back at itself. Nothing is opened until init().
Engine::Engine(EngineConfig config) : config_(std::move(config)), previous_(activeEngine) { activeEngine = this; }

// Also cleans up after an init() that returned false half way, so each step has to cope with a
// part that was never made. shutdown() comes first because the last screenshot, the quit broadcast
// and the report need the scene alive.
Engine::~Engine() {
    shutdown();
    // The worker stops before anything it hands over to goes.
    loader_.reset();
    // The scene goes before the physics world, mirroring init(), so the world is still there while
    // the scene's objects are destroyed.
    tweens_.reset();
    scene_.reset();
    capturer_.reset();
    physics_.reset();
    AudioDevice::shutdown();
    offscreen_.reset();
    // The target and the DesktopWindow both work on window_, so they go before
    // SDL_DestroyWindow(). Fonts likewise have to be closed before TTF_Quit().
    windowTarget_.reset();
    Font::closeAll();
    desktopWindow_.reset();
    if (window_) SDL_DestroyWindow(window_);
    if (TTF_WasInit()) TTF_Quit();
    if (sdlStarted_) SDL_Quit();
    // The flag keeps an engine that never reached catchStopSignals() from lowering a count it did
    // not raise.
    if (catchesSignals_) releaseStopSignals();
    // Nothing of this engine outlives it: the next one (a test's, say) starts from a clean slate.
    Log::closeFile();
    Screen::setSize(EngineConfig{}.width, EngineConfig{}.height);
    App::setDataDir("");
    App::setHeadless(false);
    DateTime::resetClock();
    if (activeEngine == this) activeEngine = previous_;
}

// On false the reason has mostly gone to stderr, and the destructor undoes what was started. The
// steps depend on each other: hints before SDL_Init(), the data folder before log and settings, a
// drawing target before the loader, the physics world before the scene.
bool Engine::init() {
    App::setHeadless(config_.headless);
    App::resetQuit();
    if (!config_.assets.empty()) Assets::setRoot(config_.assets);

    // Data folder first, so that everything after it is logged to the file too.
    if (config_.headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // With --audio the real driver stays, which lets a headless run be heard. These hints have to
    // be set before SDL starts the subsystem that reads them.
    if (config_.headless && !config_.audio) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Stops SDL from making mouse events out of touches. pumpEvents() handles fingers itself, and
    // one tap would otherwise press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SDL would turn the signals into a quit event, which a headless run never reads: the engine takes them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    catchStopSignals();
    catchesSignals_ = true;
    // Tells a missing display apart before SDL is started. Only the presence of the variables is
    // tested; a display that is named but cannot be reached fails in SDL_Init() below.
    if (!config_.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zorvane: no display available (DISPLAY and WAYLAND_DISPLAY are not set); try --headless\n");
        return false;
    }
    // Headless runs leave game controllers out, so a pad plugged into the machine cannot alter a
    // scripted run. They do not poll SDL events either.
    uint32_t flags = SDL_INIT_VIDEO | SDL_INIT_EVENTS | (config_.headless ? 0 : SDL_INIT_GAMECONTROLLER);
    if (SDL_Init(flags) != 0) {
        if (config_.headless) std::fprintf(stderr, "zorvane: cannot start SDL: %s\n", SDL_GetError());
        else std::fprintf(stderr, "zorvane: no display available (%s); try --headless\n", SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    std::string dir = config_.dataDir.empty() ? defaultDataDir() : config_.dataDir;
    std::error_code ec;
    // A folder that already exists is no error, and the error_code overload reports failure
    // without throwing.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "zorvane: cannot create the data folder %s: %s\n", dir.c_str(), ec.message().c_str());
        return false;
    }
    App::setDataDir(dir);
    Log::openFile(App::dataDir() + "zorvane.log");
    Log::info("zorvane: starting ({}), data in {}", config_.headless ? "headless" : "window", App::dataDir());
    Log::flush();

    Random::seed(config_.seed);
    EffectsRandom::seed(config_.seed);
    // These services are static and outlive an engine, so a second one in the same process would
    // otherwise start with the first one's time, input and records.
    Time::reset();
    Input::reset();
    ScreenJournal::reset();
    ShownPictures::clear();
    Dialog::reset();
    Dialog::registerScriptVerb();
    RewardedVideo::reset();
    RewardedVideo::registerScriptVerb();
    Settings::store().open(App::dataDir() + "prefs.sqlite3");
    AudioDevice::init(config_.headless && !config_.audio ? AudioDevice::Mode::Silent : AudioDevice::Mode::Device);

    // Not fatal: the run goes on after a log line, and the destructor calls TTF_Quit() only if the
    // library did start.
    if (TTF_Init() != 0) Log::error("font: SDL_ttf cannot start: {}", TTF_GetError());

    if (config_.clockStart) DateTime::startAt(*config_.clockStart);
    if (!config_.inputFile.empty()) {
        ScriptHooks::Host host;
        host.headless = config_.headless;
        // Scripted keys go through the same keyDown() and keyUp() as real ones, so F11 in a script
        // reaches the same full-screen code. The lambdas hold this, so the hooks must not be used
        // after the engine.
        host.keyDown = [this](SDL_Keycode k, bool alt) { keyDown(k, alt); };
        host.keyUp = [this](SDL_Keycode k) { keyUp(k); };
        host.setPaused = [this](bool paused) { setPaused(paused); };
        host.fail = [this](const std::string& why) { failScript(why); };
        scriptHooks_ = std::make_unique<ScriptHooks>(std::move(host));
        script_ = std::make_unique<InputScript>();
        // The verbs are installed before the script is loaded, so that they are in place when its
        // lines are read.
        scriptHooks_->install(*script_);
        if (!script_->load(config_.inputFile)) {
            std::fprintf(stderr, "zorvane: %s\n", script_->error().c_str());
            initFailureStatus_ = 2;
            return false;
        }
    }

    if (config_.headless) {
        Screen::setSize(config_.width, config_.height);
        // A headless run gets a target only if a frame will be drawn. Without one the frames skip
        // drawing, and a capture makes its own target when it needs one.
        if (config_.render || !config_.screenshot.empty()) {
            offscreen_ = RenderTarget::offscreen(config_.width, config_.height);
            if (!offscreen_) return false;
        }
    } else if (!openWindow()) {
        return false;
    }

    Localisation::load(Localisation::systemLanguage());
    Materials::loadColors(Assets::path("materials.json"));
    // Built once the targets exist, since it takes plain pointers to them. Either may be null, and
    // both are in a headless run that draws nothing. It does not own them, which is why the
    // destructor drops the loader first.
    loader_ = std::make_unique<SceneLoader>(config_.headless,
                                            std::vector<RenderTarget*>{windowTarget_.get(), offscreen_.get()});
    // What the first scene lists (its templates, ...) is in place before it is built.
    std::shared_ptr<const Json> firstScene = loader_->loadNow(config_.scene);

    capturer_ = std::make_unique<FrameCapturer>();
    // The physics world exists before any object wakes, so bodies find it.
    physics_ = std::make_unique<PhysicsWorld>();
    scene_ = std::make_unique<Scene>();
    // Follows the scene before it is built, so that the first objects are seen as they are added.
    drawables_.follow(*scene_);
    tweens_ = std::make_unique<TweenManager>();
    if (!(firstScene ? scene_->build(config_.scene, *firstScene) : scene_->build(config_.scene))) {
        std::fprintf(stderr, "zorvane: the scene '%s' cannot be loaded (see the log)\n", config_.scene.c_str());
        return false;
    }
    return true;
}

// The order matters: the target needs the window, the Screen size needs the target's playfield,
// and the resize callback handed to DesktopWindow uses the target.
bool Engine::openWindow() {
    window_ = SDL_CreateWindow("Zorvane", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                               config_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        std::fprintf(stderr, "zorvane: no display available (%s); try --headless\n", SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    windowTarget_ = RenderTarget::forWindow(window_, config_.software);
    if (!windowTarget_) {
        std::fprintf(stderr, "zorvane: cannot draw in the window (%s)\n", SDL_GetError());
        return false;
    }
    PixelRect pf = windowTarget_->playfield();
    Screen::setSize(pf.w, pf.h);
    // The callback runs the size-change path directly instead of waiting for SDL's event, which
    // pumpEvents() would not read until a later poll. The size given here is what DesktopWindow
    // treats as 100 %.
    desktopWindow_ = std::make_unique<DesktopWindow>(window_, config_.width, config_.height,
                                                     [this] { handleWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED); });
    return true;
}

void Engine::shutdown() {
    // Without a scene init() failed early and there is nothing to save or report. The flag makes
    // the destructor's call do nothing after run() has made its own.
    if (shutDown_ || !scene_) return;
    shutDown_ = true;
    // "The last frame" of a run that a quit ended is the one it ended on.
    if (!config_.screenshot.empty() && !screenshotTaken_ && !screenshotFailed_ && config_.screenshotFrame < 0 &&
        frame_ > 0)
        takeScreenshot(offscreen_ ? offscreen_.get() : nullptr, frame_ - 1);
    // Components hear of the quit after the screenshot, so the picture shows the game as it ended,
    // and before the settings are flushed, so what they save on quitting is still stored.
    scene_->broadcastApplicationQuit();
    scene_->flush();
    Settings::store().flush();
    Settings::store().checkpoint();
    // Still neither taken nor failed: either the frame asked for was never reached, or no frame
    // ran at all.
    if (!config_.screenshot.empty() && !screenshotTaken_ && !screenshotFailed_) {
        if (config_.screenshotFrame >= 0)
            Log::warn("screenshot: the run stopped after {} frames, before frame {}; {} not written", frame_,
                      config_.screenshotFrame, config_.screenshot);
        else
            Log::warn("screenshot: the run stopped before its first frame; {} not written", config_.screenshot);
    }
    if (!config_.report.empty()) {
        std::string why = OutputFile::writeWhole(config_.report, buildReport().dump(2) + "\n");
        if (!why.empty()) {
            Log::error("report: cannot write {}: {}", config_.report, why);
            outputFailed_ = true;
        }
    }
    if (stopSignal != 0) Log::info("zorvane: stopped by {}", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    Log::info("zorvane: stopped after {} frames", frame_);
    Log::flush();
}

// Follows the shell's convention of 128 plus the signal: SIGINT (2) gives 130 and SIGTERM (15)
// gives 143. It is used only when an output failed; a signal alone still exits with 0.
int Engine::outputFailureStatus() const { return stopSignal != 0 ? 128 + stopSignal : 1; }

// A failed script outranks a failed output: with both the status is 2, the same as for a script
// that would not load.
int Engine::exitStatus() const {
    if (scriptFailed_) return 2;
    return outputFailed_ ? outputFailureStatus() : 0;
}

// Only the first failure is kept and told. The current frame still finishes, and run() sees the
// flag before starting another.
void Engine::failScript(const std::string& why) {
    if (scriptFailed_) return;
    scriptFailed_ = true;
    // Said once on stderr, as a bad script at load is; the log keeps it beside the run's other lines.
    std::fprintf(stderr, "zorvane: %s\n", why.c_str());
    Log::info("input script: {}; the run ends", why);
}

// Draws the frame itself, so runFrame() calls it in place of draw(). With no target it uses a
// temporary one of the configured size. A failure is remembered, so it is not tried again and the
// exit status shows it.
void Engine::takeScreenshot(RenderTarget* target, long long frame) {
    if (target) {
        draw(*target);
        screenshotTaken_ = target->savePng(config_.screenshot);
    } else {
        screenshotTaken_ = screenshot(config_.screenshot, config_.width, config_.height);
    }
    // savePng has said why it failed.
    if (screenshotTaken_) Log::info("screenshot: frame {} written to {}", frame, config_.screenshot);
    else screenshotFailed_ = outputFailed_ = true;
}

Json Engine::buildReport() const {
    Json r;
    r["frames"] = frame_;
    // Rounded to the millisecond: 1.23456 is written as 1.235.
    r["sim_seconds"] = std::round(Time::time() * 1000.0) / 1000.0;
    r["seed"] = config_.seed;
    r["frame_cpu_us"] = Report::summarize(frameCpuUs_);
    if (!renderCpuUs_.empty()) r["render_cpu_us"] = Report::summarize(renderCpuUs_);
    r["peak_rss_kb"] = Report::peakRssKb();
    r["objects_alive_max"] = objectsAliveMax_;
    r["objects_alive_end"] = scene_ ? scene_->objectCount() : 0;
    r["screens"] = ScreenJournal::toJson();
    // In the window's pixels: the canvas is scaled to the playfield's height and placed where it lay.
    float scale = Screen::height() / Gui::CANVAS_HEIGHT;
    Json ui = Json::array(), uiText = Json::array();
    // Uses the elements of the last interface pass. At scale 0.5 with the playfield's origin at x
    // 20, an element at canvas x 10 and 100 wide is reported at x 25 with width 50.
    for (const UiElement& e : UiSystem::drawnElements()) {
        auto px = [](float v) { return std::round(v * 10.0f) / 10.0f; };
        ui.push_back({{"name", e.name},
                      {"screen", e.screen},
                      {"text", e.text},
                      {"x", px(shownOrigin_.x + e.rect.x * scale)},
                      {"y", px(shownOrigin_.y + e.rect.y * scale)},
                      {"w", px(e.rect.w * scale)},
                      {"h", px(e.rect.h * scale)},
                      {"enabled", e.enabled}});
        // Where each named element's text was painted: the check that a larger text still fits.
        if (e.hasTextBox)
            uiText.push_back({{"name", e.name},
                              {"screen", e.screen},
                              {"x", px(shownOrigin_.x + e.textBox.x * scale)},
                              {"y", px(shownOrigin_.y + e.textBox.y * scale)},
                              {"w", px(e.textBox.w * scale)},
                              {"h", px(e.textBox.h * scale)},
                              {"in_box", e.textInBox}});
    }
    r["ui"] = std::move(ui);
    r["ui_text"] = std::move(uiText);
    if (window_) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        r["window"] = {{"w", w}, {"h", h}};
    }
    Report::contribute(r);
    return r;
}

// ---------------------------------------------------------------- loop

int Engine::run() {
    auto last = Clock::now();
    while (!App::quitRequested() && stopSignal == 0 && !scriptFailed_) {
        if (config_.frames >= 0 && frame_ >= config_.frames) break;
        if (config_.headless) {
            auto start = Clock::now();
            // A fixed frame time keeps the simulation independent of the machine's speed, and
            // without sound the loop runs as fast as it can.
            runFrame(HEADLESS_FRAME);
            if (config_.audio && AudioDevice::isDeviceOpen()) {
                // With sound, the run plays at real time so that it can be heard or recorded.
                auto target = start + std::chrono::microseconds(16667);
                std::this_thread::sleep_until(target);
            }
        } else {
            auto now = Clock::now();
            // Measured from frame start to frame start, so it includes the previous frame's sleep.
            // The first one is close to zero.
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            runFrame(dt);
            // Vsync paces the loop; where it is missing, hold the requested frame rate.
            float budget = 1.0f / static_cast<float>(App::targetFrameRate());
            float spent = std::chrono::duration<float>(Clock::now() - now).count();
            // At 60 frames a second the budget is 16.7 ms: a frame that took 5 ms sleeps about
            // 11.7 ms, and one with less than 1 ms left does not sleep. An accelerated window also
            // sleeps while paused, when presenting may not wait for the display.
            if (spent < budget - 0.001f && (windowTarget_->isSoftware() || paused_))
                std::this_thread::sleep_for(std::chrono::duration<float>(budget - spent));
        }
    }
    shutdown();
    return exitStatus();
}

// The order of the passes is the contract with the scene's components: input, then time, fixed
// steps, update, coroutines, tweens, late update, drawing, and the scene switch at the end.
void Engine::runFrame(float dt) {
    auto t0 = Clock::now();
    Input::beginFrame();
    // In a window the script plays after the window's own events, so that its lines (F11, say) act on
    // the window as a key would.
    if (!config_.headless) pumpEvents();
    // A failed script plays no more: the run ends with this frame.
    if (script_ && !scriptFailed_) {
        scriptHooks_->beginFrame();
        script_->apply(frame_);
    }
    Time::beginFrame(dt);
    // On true the input frame is begun a second time, after events and script have been read and
    // before any scene pass looks at them.
    if (RewardedVideo::update()) Input::beginFrame();
    // A background load's results arrive before anything of the frame reads them.
    loader_->deliver();
    Scene& s = *scene_;
    s.flush();
    s.startPass();

    // The accumulator holds at most MAX_FIXED_STEPS steps, so a stall never makes the game spiral.
    accumulator_ = std::min(accumulator_ + Time::deltaTime(), Time::FIXED_STEP * MAX_FIXED_STEPS);
    // If the step were 0.02 s, a frame of 0.0167 s would run none; the next brings the sum to
    // 0.0333, runs one and keeps 0.0133. The small tolerance stops rounding from pushing a due
    // step into the next frame.
    while (accumulator_ >= Time::FIXED_STEP - 1e-6f) {
        accumulator_ -= Time::FIXED_STEP;
        Time::beginFixedStep();
        // Runs before the physics step, so what components set here acts in this step and not the
        // next.
        s.fixedUpdatePass();
        physics_->step(Time::FIXED_STEP);
        s.flush();
        Time::endFixedStep();
    }

    s.updatePass();
    s.coroutinePass();
    // Before lateUpdate, so that trails sample this frame's tweened positions.
    tweens_->update(Time::deltaTime());
    s.lateUpdatePass();
    s.flush();
    AudioDevice::update();
    // Sampled once a frame, after the last flush: objects that come and go within a frame do not
    // count towards the maximum.
    objectsAliveMax_ = std::max(objectsAliveMax_, s.objectCount());

    RenderTarget* target = config_.headless ? nullptr : windowTarget_.get();
    // With --frames 100 and no frame named, the shot is of frame 99. Without either flag the last
    // frame cannot be known here, so shutdown() takes the shot.
    bool wantShot = !config_.screenshot.empty() && !screenshotTaken_ && !screenshotFailed_ &&
                    (config_.screenshotFrame >= 0 ? frame_ == config_.screenshotFrame
                                                  : config_.frames >= 0 && frame_ == config_.frames - 1);
    // offscreen_ cannot be null here: init() makes it for --render and for any screenshot path,
    // and wantShot needs such a path.
    if (config_.headless && (config_.render || wantShot)) target = offscreen_.get();

    // Taken before drawing, so the two timings in the report do not overlap. It covers input and
    // script as well as the simulation.
    float updateUs = microsSince(t0);
    if (target) {
        target->fitWindow();
        PixelRect pf = target->playfield();
        // Kept for buildReport(), which places elements in window pixels. The branches without a
        // target set it to zero, since their playfield has no bars beside it.
        shownOrigin_ = {static_cast<float>(pf.x), static_cast<float>(pf.y)};
        auto r0 = Clock::now();
        if (wantShot) takeScreenshot(target, frame_);
        else draw(*target);
        if (recordsFrames()) renderCpuUs_.push_back(microsSince(r0));
    } else if (capturer_->wants(CaptureContent::Everything)) {
        shownOrigin_ = {};
        drawForCapture();
    } else {
        shownOrigin_ = {};
        // The interface pass still runs: components keep their interface state (fades) there.
        Gui::beginFrame(nullptr);
        s.guiPass();
    }
    // Pictures of the world alone are drawn apart, after the frame, which they leave as it was.
    if (capturer_->wants(CaptureContent::World)) capturer_->finish(CaptureContent::World, drawWorld());
    if (recordsFrames()) frameCpuUs_.push_back(updateUs);

    if (auto loaded = loader_->takeSwitch()) s.requestLoad(loaded->sceneName, loaded->document);
    // A switch is applied after the frame has been simulated and drawn, so no pass sees one scene
    // replaced by another half way. A load that came with its document from the loader skips the
    // immediate one.
    if (s.loadPending()) {
        // A plain reload gets what its scene lists at once (nothing, when all of it is in place).
        if (!s.pendingDocument()) s.setPendingDocument(loader_->loadNow(s.pendingLoadName()));
        s.applyPendingLoad();
    }
    if (!config_.headless) Dialog::showPendingNative();
    // Up to here frame_ is the index of the current frame; from here it is the number finished,
    // which is why shutdown() uses frame_ - 1.
    frame_++;
}

// Draws the cameras, then the interface over them. It leaves Screen at this target's playfield
// size, so callers that draw to a temporary target save the size and restore it.
void Engine::draw(RenderTarget& target) {
    // This frame is drawn at the window's size now, not at the one it had when the frame began.
    target.fitWindow();
    PixelRect pf = target.playfield();
    Screen::setSize(pf.w, pf.h);
    drawCameras(target, pf);
    Gui::beginFrame(&target);
    scene_->guiPass();
    RewardedVideo::drawOverlay();
    // The overlay adds to the same list as the interface, so the sort has to wait for both.
    Gui::list().sort();
    target.drawScreen(Gui::list(), pf, pf.h / Gui::CANVAS_HEIGHT);
    // Read before present(): a window's renderer may not keep the frame after it.
    if (capturer_ && capturer_->wants(CaptureContent::Everything))
        capturer_->finish(CaptureContent::Everything, target.readPicture(pf));
    target.present();
    target.endFrame();
}

// Cameras draw in depth order, each over the ones before. One that does not clear with a colour
// leaves the earlier picture visible under its own.
void Engine::drawCameras(RenderTarget& target, const PixelRect& pf) {
    std::vector<Camera*> cameras = Camera::allByDepth();
    // Black shows only in the bars around the playfield, or where no camera clears.
    bool playfieldCleared = !cameras.empty() && cameras.front()->clearFlags == Camera::ClearFlags::Color;
    // The clear is skipped when the first camera's fill covers the whole output anyway.
    if (!playfieldCleared || pf.w != target.outputWidth() || pf.h != target.outputHeight())
        target.clear(Color::black());
    // One list serves every camera and every call, being reset each time, so nothing may hold on
    // to its contents past this loop.
    static DrawList list;
    for (Camera* cam : cameras) {
        if (cam->clearFlags == Camera::ClearFlags::Color) target.fillRect(pf, cam->backgroundColor.withAlpha(1));
        list.reset(cam->view(pf.w, pf.h), &target);
        // Layers are bits: with a culling mask of 6, a drawable on layer 4 is drawn and one on
        // layer 1 is not.
        for (Drawable* d : drawables_.items())
            if ((d->layer & cam->cullingMask) && d->isActiveAndEnabled()) d->draw(list);
        list.sort();
        target.draw(list, pf);
    }
}

// A run without a window works the rectangle out from its configured size, so it needs no target
// to answer.
PixelRect Engine::shownPlayfield() const {
    if (windowTarget_) return windowTarget_->playfield();
    return RenderTarget::playfieldIn(config_.width, config_.height);
}

// Cameras only, without the interface, so no component's interface pass runs again for it. An
// empty picture means no target could be made, and runFrame() passes it to the capturer all the
// same.
Picture Engine::drawWorld() {
    PixelRect pf = shownPlayfield();
    auto t = RenderTarget::offscreen(pf.w, pf.h);
    if (!t) return {};
    // The game's view of the screen stays what it was: a headless run without drawing keeps its --size.
    int w = Screen::width(), h = Screen::height();
    Screen::setSize(pf.w, pf.h);
    PixelRect all{0, 0, pf.w, pf.h};
    drawCameras(*t, all);
    Screen::setSize(w, h);
    return t->readPicture(all);
}

void Engine::drawForCapture() {
    // The frame's one interface pass, drawn this time, as --render would draw it.
    auto t = RenderTarget::offscreen(config_.width, config_.height);
    // Even without a target the request is answered, with an empty picture, and the interface pass
    // runs, so that fades advance as in any other frame.
    if (!t) {
        capturer_->finish(CaptureContent::Everything, {});
        Gui::beginFrame(nullptr);
        scene_->guiPass();
        return;
    }
    int w = Screen::width(), h = Screen::height();
    // draw() hands the picture to the capturer itself, since the capture is still wanted at that
    // point.
    draw(*t);
    Screen::setSize(w, h);
}

// Makes a complete draw of its own, interface pass included, on a temporary target, and puts the
// Screen size back before saving.
bool Engine::screenshot(const std::string& path, int width, int height) {
    auto t = RenderTarget::offscreen(width, height);
    if (!t) return false;
    int w = Screen::width(), h = Screen::height();
    draw(*t);
    Screen::setSize(w, h);
    return t->savePng(path);
}

void Engine::setPaused(bool paused) {
    // Minimising can bring several of these events in a row; only a real change is broadcast.
    // Frames go on running while paused: the engine itself just tells the scene and lets run()
    // sleep.
    if (paused == paused_) return;
    paused_ = paused;
    scene_->broadcastApplicationPause(paused);
    // A quiet moment: fold the settings log into the store.
    if (paused) Settings::store().checkpoint();
}

void Engine::handleWindowEvent(int event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setPaused(true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setPaused(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED: {
            // The target is fitted before its playfield is read; the other way round Screen would
            // get the old size.
            windowTarget_->fitWindow();
            PixelRect pf = windowTarget_->playfield();
            Screen::setSize(pf.w, pf.h);
            break;
        }
        default: break;
    }
}

// The full-screen keys are used up here and never reach Input as presses. Other keys pass only if
// SdlInput maps them.
void Engine::keyDown(int32_t key, bool alt) {
    if (key == SDLK_F11 || (alt && key == SDLK_RETURN)) {
        if (!desktopWindow_) {
            Log::info("input: full screen asked for; a headless run has no window");
            return;
        }
        desktopWindow_->toggleFullScreen();
        return;
    }
    if (auto k = SdlInput::keyFor(key)) Input::keyPress(*k);
}

void Engine::keyUp(int32_t key) {
    if (auto k = SdlInput::keyFor(key)) Input::keyRelease(*k);
}

void Engine::pumpEvents() {
    int winW = 1, winH = 1;
    // Window points to playfield pixels, at the window's size when the event is read (a resize may
    // come before it in the same frame).
    auto toPlayfield = [&](float x, float y) {
        // Say the window is 540 points wide, its output 1080 pixels, and the playfield starts at x
        // 100: a click at x 270 becomes 540 and then 440. The max keeps a zero-sized window from
        // dividing by zero.
        PixelRect pf = windowTarget_->playfield();
        float sx = static_cast<float>(windowTarget_->outputWidth()) / std::max(1, winW);
        float sy = static_cast<float>(windowTarget_->outputHeight()) / std::max(1, winH);
        return Vec2{x * sx - pf.x, y * sy - pf.y};
    };
    SDL_GetWindowSize(window_, &winW, &winH);
    // The finger acting as the pointer, or -1 for none. Others are ignored until it lifts, so a
    // second touch cannot move or release the press.
    static SDL_FingerID primaryFinger = -1;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: App::requestClose(); break;
            case SDL_WINDOWEVENT:
                handleWindowEvent(e.window.event);
                // Read again after each window event, because the pointer events behind it in the
                // queue are converted with this size.
                SDL_GetWindowSize(window_, &winW, &winH);
                break;
            case SDL_KEYDOWN:
                // Key repeats are dropped, so holding a key gives one press, and holding F11 does
                // not flip full screen back and forth.
                if (!e.key.repeat) keyDown(e.key.keysym.sym, (e.key.keysym.mod & KMOD_ALT) != 0);
                break;
            case SDL_KEYUP: keyUp(e.key.keysym.sym); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::pointerPress(toPlayfield(e.button.x, e.button.y));
                else if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_RIGHT)
                    Input::secondaryPress();
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    Input::pointerRelease(toPlayfield(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which != SDL_TOUCH_MOUSEID) Input::pointerMove(toPlayfield(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL: Input::addWheel(e.wheel.preciseY); break;
            case SDL_FINGERDOWN:
                if (primaryFinger == -1) {
                    primaryFinger = e.tfinger.fingerId;
                    // SDL gives finger positions as fractions of the window from 0 to 1;
                    // multiplying by its size makes them points, which toPlayfield() expects.
                    Input::pointerPress(toPlayfield(e.tfinger.x * winW, e.tfinger.y * winH));
                }
                break;
            case SDL_FINGERMOTION:
                if (e.tfinger.fingerId == primaryFinger)
                    Input::pointerMove(toPlayfield(e.tfinger.x * winW, e.tfinger.y * winH));
                break;
            case SDL_FINGERUP:
                if (e.tfinger.fingerId == primaryFinger) {
                    primaryFinger = -1;
                    Input::pointerRelease(toPlayfield(e.tfinger.x * winW, e.tfinger.y * winH));
                }
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // SDL also sends this event for pads already connected at start, so this one place
                // opens them all. A pad has to be opened before its buttons are reported.
                if (SDL_GameControllerOpen(e.cdevice.which)) Log::info("input: gamepad connected");
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                SdlInput::padButton(static_cast<SDL_GameControllerButton>(e.cbutton.button),
                                    e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default: break;
        }
    }
}

}  // namespace zv
