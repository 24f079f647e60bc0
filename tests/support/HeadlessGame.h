#pragma once
// Runs the real engine headless inside a test: the same loop, a fixed 1/60 s frame, a seed, a fresh
// data folder per test, and scripted input.

#include "platform/Engine.h"

#include <filesystem>
#include <memory>
#include <string>

namespace zv::test {

// A fresh, empty folder under the system's temp folder, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class HeadlessGame {
public:
    // Starts the engine on scene with the given seed; extra tweaks config before init.
    explicit HeadlessGame(const std::string& scene = "demo", uint64_t seed = 1,
                          const std::function<void(EngineConfig&)>& tweak = {});
    ~HeadlessGame();

    bool ok() const { return ok_; }
    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    // Runs n frames of 1/60 s.
    void step(int frames = 1);
    const TempDir& dataDir() const { return dir_; }

private:
    TempDir dir_;
    std::unique_ptr<Engine> engine_;
    bool ok_ = false;
};

}  // namespace zv::test
