#pragma once
// Runs a bare scene (no engine, no window) frame by frame in the engine's order: the clock, the scene's
// passes, then the tweens when a manager is given. Hooks let a test move things before each frame's
// passes or watch what a frame did.

#include <functional>

namespace zv {
class Scene;
class TweenManager;
}  // namespace zv

namespace zv::test {

class SceneStepper {
public:
    // Starts the process-wide clock from zero; scene (and tweens) must outlive the stepper.
    explicit SceneStepper(Scene& scene, TweenManager* tweens = nullptr);

    // Runs frames of dt seconds each.
    void step(int frames = 1, float dt = 1 / 60.f);

    // Called in every frame after the clock ticks, before the scene's passes.
    std::function<void()> beforeFrame;
    // Called in every frame once its passes (and the tweens) are done.
    std::function<void()> afterFrame;

private:
    Scene& scene_;
    TweenManager* tweens_;
};

}  // namespace zv::test
