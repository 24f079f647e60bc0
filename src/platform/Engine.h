#pragma once
// The main loop: window or headless, the fixed physics step, the lifecycle passes, drawing, and the
// headless report.
//
// One frame: input · start · fixed steps (fixedUpdate, physics, contacts; 1/50 s by an accumulator,
// at most MAX_FIXED_STEPS a frame) · update · timed sequences · tweens · lateUpdate · flush · draw the
// cameras · interface pass · present · scene load if one was asked for (or a background load finished).
//
// Scene loading: a scene's file lists what it needs (PreloadList.h); the first scene and plain reloads
// get it at once, App::loadSceneAsync in the background (SceneLoader.h), its results taken at the start
// of each frame.

#include "platform/graphics/DrawableList.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Scene.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_Window;

namespace zv {

class DesktopWindow;
class FrameCapturer;
class Picture;
class RenderTarget;
class InputScript;
struct PixelRect;
class SceneLoader;
class ScriptHooks;
class PhysicsWorld;
class TweenManager;

struct EngineConfig {
    bool headless = false;
    long long frames = -1;  // stop after this many frames; -1 runs until quit
    uint64_t seed = 1;
    std::string dataDir;    // empty: the per-user folder
    std::string inputFile;
    std::string screenshot;
    long long screenshotFrame = -1;  // -1: the last frame (the one a quit ended the run on)
    int width = 540;
    int height = 960;
    bool render = false;    // headless: draw every frame
    bool software = false;  // windowed: draw without the GPU (a driver that misbehaves)
    std::string report;
    bool audio = false;     // headless: open the audio device and pace at real time
    // The first scene: the loading screen, which loads the game. The game's own start-up chooses
    // "game" when its flags start a run at once (main.cpp).
    std::string scene = "loading";
    std::string assets;     // empty: the built-in assets folder
    std::optional<int64_t> clockStart;  // headless: the wall clock starts here (local ticks)

    // Declares the platform's flags (before CommandLine::parse).
    static void declareFlags();
    // Reads the parsed flags; prints the reason and returns nullopt when a value is bad.
    static std::optional<EngineConfig> fromCommandLine();
};

class Engine {
public:
    static constexpr float HEADLESS_FRAME = 1.0f / 60.0f;
    static constexpr int MAX_FIXED_STEPS = 5;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Opens everything and builds the first scene. False, after one line on stderr, when it cannot.
    bool init();
    // The exit status when init() failed: 2 for bad input (an input script), 1 otherwise.
    int initFailureStatus() const { return initFailureStatus_; }
    // Runs until the frame count, a quit or SIGINT/SIGTERM (both end the run as a quit does); returns
    // exitStatus().
    int run();
    // One frame of dt seconds (headless and tests).
    void runFrame(float dt);
    // Ends the run: the quit moment, flushes and the report. Called by run(); tests may call it.
    void shutdown();
    // 2 when the input script failed (a tap on an element not shown), else 0, or when an output (the
    // report, the screenshot) could not be written outputFailureStatus().
    int exitStatus() const;
    // An event of the input script could not be played: the run ends after this frame.
    bool scriptFailed() const { return scriptFailed_; }
    // The status of a run whose output could not be written: 1, or 128 + the signal that stopped it.
    int outputFailureStatus() const;

    Scene& scene() { return *scene_; }
    // The scene's drawables in the order the cameras draw them.
    const std::vector<Drawable*>& drawables() const { return drawables_.items(); }
    long long frame() const { return frame_; }
    const EngineConfig& config() const { return config_; }
    // Draws the current frame into an offscreen picture of w x h and writes it as a PNG.
    bool screenshot(const std::string& path, int width, int height);
    // The report as it would be written now.
    Json buildReport() const;
    // Each finished frame's update cost in microseconds, by frame.
    const std::vector<float>& frameCpuUs() const { return frameCpuUs_; }
    // The most recent engine (services reach it here).
    static Engine* active();

private:
    bool openWindow();
    void pumpEvents();
    void handleWindowEvent(int event);
    void draw(RenderTarget& target);
    // The cameras' part of a frame, onto pf of target.
    void drawCameras(RenderTarget& target, const PixelRect& pf);
    // Where the playfield lies in the window's pixels, or in a headless run's --size.
    PixelRect shownPlayfield() const;
    // A picture of the cameras' part of this frame, at the shown playfield's size (App::captureFrame).
    Picture drawWorld();
    // A frame with nothing to draw into, drawn off-screen for the pictures of it asked for.
    void drawForCapture();
    void setPaused(bool paused);
    // A key (an SDL_Keycode) going down, alt with Alt held, and up: window events and scripts alike.
    void keyDown(int32_t key, bool alt);
    void keyUp(int32_t key);
    // Ends the run after this frame with status 2: why goes to stderr and the log.
    void failScript(const std::string& why);
    // Draws frame into target (or, without one, an offscreen picture) and writes the screenshot.
    void takeScreenshot(RenderTarget* target, long long frame);

    EngineConfig config_;
    std::unique_ptr<PhysicsWorld> physics_;
    // Before the scene, so that it outlives the scene's last removals.
    DrawableList drawables_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneLoader> loader_;
    std::unique_ptr<FrameCapturer> capturer_;
    std::unique_ptr<RenderTarget> windowTarget_;
    std::unique_ptr<RenderTarget> offscreen_;
    // Frame costs are kept for the report (and headless tools), not through a whole windowed session.
    bool recordsFrames() const { return config_.headless || !config_.report.empty(); }
    std::unique_ptr<ScriptHooks> scriptHooks_;  // before the script, which holds its verbs
    std::unique_ptr<InputScript> script_;
    bool scriptFailed_ = false;
    // Where the playfield lay in the window's pixels in the last frame (bars around it).
    Vec2 shownOrigin_{};
    SDL_Window* window_ = nullptr;
    std::unique_ptr<DesktopWindow> desktopWindow_;  // while there is a window
    bool sdlStarted_ = false;
    bool shutDown_ = false;
    int initFailureStatus_ = 1;
    bool paused_ = false;
    float accumulator_ = 0.0f;
    long long frame_ = 0;
    std::vector<float> frameCpuUs_;
    std::vector<float> renderCpuUs_;
    size_t objectsAliveMax_ = 0;
    bool screenshotTaken_ = false;
    bool screenshotFailed_ = false;
    bool outputFailed_ = false;
    bool catchesSignals_ = false;
    Engine* previous_ = nullptr;
};

}  // namespace zv
