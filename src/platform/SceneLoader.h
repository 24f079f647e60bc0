#pragma once
// Gets what a scene's file lists (PreloadList.h) in place before the scene is built: in the background
// (loadAsync, the loading screen's App::loadSceneAsync) or at once (loadNow: the first scene and plain
// reloads). A file is loaded once per loader: a scene loaded again, or a later scene that lists the same
// files, finds them where the game looks for them (Templates, AudioClipLibrary, the render targets'
// pictures, Font), and building it reads nothing but its own file.
//
// In the background one worker thread reads and decodes: the scene file, JSON templates, WAV sounds,
// PNG pictures and SVG ones (rasterised for the first target's size), the font's bytes. Nothing else happens there (no log line, no table of the game's):
// deliver(), on the main thread at the start of a frame, takes what is ready, logs what went wrong and
// hands the rest over; texture uploads and the switch to the scene stay on the main thread.
//
// A window takes what is ready, up to WINDOW_BUDGET_MS of main-thread work a frame, and never waits for
// the worker, so a slow file shows as a slower bar. A headless run takes exactly
// HEADLESS_RESULTS_PER_FRAME results a frame (fewer only at the end), waiting for the worker when it is
// behind, so that a run with the same seed and input switches scenes on the same frame every time.

#include "platform/PreloadList.h"
#include "platform/core/Json.h"
#include "platform/services/SceneLoad.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace zv {

class AudioClip;
class RenderTarget;

class SceneLoader : public SceneLoading {
public:
    static constexpr int HEADLESS_RESULTS_PER_FRAME = 3;
    static constexpr double WINDOW_BUDGET_MS = 4.0;

    // The switch a finished background load asks for: the scene and its file as read.
    struct Switch {
        std::string sceneName;
        std::shared_ptr<const Json> document;
    };

    // targets: where decoded pictures go (the engine's window or off-screen target; none is fine).
    // Registers itself with App::services() as the SceneLoading until it goes.
    SceneLoader(bool headless, std::vector<RenderTarget*> targets);
    // Stops the worker; results not taken yet are dropped.
    ~SceneLoader() override;
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    std::shared_ptr<const SceneLoad> loadAsync(const std::string& sceneName) override;
    // Loads, on this thread, what sceneName's file lists that is not in place yet. Gives the file's
    // contents when it read them for this (build from them), else nullptr: when its list was known
    // already, and when it cannot be read (building the scene says why).
    std::shared_ptr<const Json> loadNow(const std::string& sceneName);
    // Takes the background results that are ready (main thread, start of frame).
    void deliver();
    // Once, when a background load has finished: the switch it asks for.
    std::optional<Switch> takeSwitch();
    // A background load is running.
    bool busy() const { return current_ != nullptr; }

private:
    struct SurfaceFree {
        void operator()(SDL_Surface* s) const;
    };
    // One item read and decoded (on either thread), waiting to be handed over.
    struct Prepared {
        PreloadList::Item item;
        std::optional<Json> json;                 // a template
        std::shared_ptr<AudioClip> clip;          // a sound
        std::unique_ptr<SDL_Surface, SurfaceFree> picture;
        std::string bytes;                        // the font
        float svgScale = 0;                       // an SVG picture: the scale it was rasterised at
        std::string error;                        // why it could not be read or decoded
        bool unreadable = false;                  // missing or unreadable, rather than malformed
    };
    // The worker's first answer for a load: the scene file and what is left to load.
    struct Plan {
        std::shared_ptr<const Json> document;
        std::vector<PreloadList::Item> listed;  // all the list holds
        std::vector<PreloadList::Item> items;   // what of it the worker loads
        std::vector<std::string> problems;
        uint64_t weight = 0;  // the scene file's
        bool readable = true;
    };
    struct Result {
        std::optional<Plan> plan;
        std::optional<Prepared> prepared;
    };
    struct Request {
        std::string sceneName;
        std::set<std::string> loaded;  // a copy: the worker leaves these out
        float svgScale = 1;            // SVG pictures are rasterised for the first target's size then
    };
    struct Running {
        std::shared_ptr<SceneLoad> handle;
        std::shared_ptr<const Json> document;
        bool planned = false;
        size_t expected = 0, received = 0;
        uint64_t total = 0, done = 0;
    };

    static std::string sceneFile(const std::string& sceneName);
    // Reads and parses a scene file; nullopt, with the reason, when it cannot be.
    static std::optional<Json> readScene(const std::string& sceneName, std::string& error, uint64_t& bytes);
    // Any thread: reads and decodes one item (an SVG picture at svgScale).
    static Prepared prepare(const PreloadList::Item& item, float svgScale);
    // Main thread: the scale the first target wants SVG pictures at now.
    float svgScale() const;
    // Main thread: puts a prepared item where the game finds it, or logs why it cannot.
    void install(Prepared prepared);
    void logProblems(const std::vector<std::string>& problems);
    void work();
    void handle(Result result);
    // The next result; waits for one when wait is set. nullopt when none is ready (or, stopping, none).
    std::optional<Result> next(bool wait);

    bool headless_;
    std::vector<RenderTarget*> targets_;
    std::set<std::string> loaded_;
    std::map<std::string, std::vector<PreloadList::Item>> lists_;  // by scene, once read
    std::unique_ptr<Running> current_;
    std::optional<Switch> switch_;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_;   // the worker: a request, or stop
    std::condition_variable ready_;  // the main thread: a result
    std::deque<Request> requests_;
    std::deque<Result> results_;
    bool stop_ = false;
};

}  // namespace zv
