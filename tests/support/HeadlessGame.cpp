/*
 * Gives each test its own data folder and an engine that advances only when step is called.
 */
#include "support/HeadlessGame.h"

#include "platform/core/Log.h"

#include <atomic>
#include <unistd.h>

namespace zv::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    path_ = (base / ("zorvane-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))).string();
    // Process ids get reused, so a folder left by an earlier run could have this name.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

HeadlessGame::HeadlessGame(const std::string& scene, uint64_t seed, const std::function<void(EngineConfig&)>& tweak) {
    Log::setConsoleLevel(Log::Level::Error);
    EngineConfig c;
    c.headless = true;
    c.seed = seed;
    c.scene = scene;
    c.dataDir = dir_.path();
    // Runs after the defaults above, so a test can override them, the seed and data folder
    // included.
    if (tweak) tweak(c);
    engine_ = std::make_unique<Engine>(c);
    ok_ = engine_->init();
}

HeadlessGame::~HeadlessGame() { engine_.reset(); }

void HeadlessGame::step(int frames) {
    for (int i = 0; i < frames; i++) engine_->runFrame(Engine::HEADLESS_FRAME);
}

}  // namespace zv::test
