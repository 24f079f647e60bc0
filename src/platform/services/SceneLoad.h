#pragma once
// A scene loading in the background (App::loadSceneAsync), and who loads it.
//
// What the scene's file names (its templates, pictures, sounds and font) is read and decoded off the
// main thread and handed over at the start of later frames; once everything is in, the engine switches
// to the scene at the end of that frame, building it from the file it has already read. Read a load on
// the main thread: it changes only at the start of a frame, before the scene's passes.

#include <memory>
#include <string>

namespace zv {

class SceneLoad {
public:
    explicit SceneLoad(std::string sceneName) : sceneName_(std::move(sceneName)) {}

    const std::string& sceneName() const { return sceneName_; }
    // 0..1: the share of the work done, each file weighing what it holds (a large sound moves the bar
    // further than a small template); 1 once done.
    float progress() const { return progress_; }
    // Everything is in; the switch happens at the end of the frame this first answers true.
    bool isDone() const { return done_; }
    // Done without a switch: the scene's own file could not be read (logged); the current scene stays.
    bool failed() const { return failed_; }

    // Loader side.
    void setProgress(float p);
    void finish(bool failed = false);

private:
    std::string sceneName_;
    float progress_ = 0;
    bool done_ = false;
    bool failed_ = false;
};

// The engine's background loader, registered with App::services() for App::loadSceneAsync.
class SceneLoading {
public:
    virtual ~SceneLoading() = default;
    // Starts loading sceneName; while a load runs, asking again gives that load back (with a warning
    // when it names another scene).
    virtual std::shared_ptr<const SceneLoad> loadAsync(const std::string& sceneName) = 0;
};

}  // namespace zv
