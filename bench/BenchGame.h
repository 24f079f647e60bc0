#pragma once
// The real engine, headless, for benchmarks: a fresh data folder (removed at the end), a seed, the game
// scene, and optionally the built-in player in god mode so that a run goes on for ever.

#include "platform/Engine.h"

#include <memory>
#include <string>

namespace zv {

class GameController;

namespace bench {

class BenchGame {
public:
    struct Options {
        std::string scene = "game";
        uint64_t seed = 1;
        bool render = false;
        // Start a normal run at once, played by the autoplayer, that nothing ends.
        bool autoplayRun = false;
    };
    explicit BenchGame(const Options& options);
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool ok() const { return ok_; }
    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    void step(int frames = 1);
    // The game's controller once the scene has started (nullptr before, or for another scene).
    GameController* controller() const;
    // Removes the controller's children more than `keep` lines below line n, as the clean-up below the
    // camera does in a run, then flushes the scene.
    void cleanUpBelow(int32_t n, int32_t keep = 12);
    // One fixed physics step, as the frames between two lines of a run would take. Without it Box2D's
    // list of moved proxies only grows, and every removal searches it.
    void stepPhysics();

private:
    std::string dir_;
    std::unique_ptr<Engine> engine_;
    bool ok_ = false;
};

}  // namespace bench
}  // namespace zv
