/*
 * Starts the real engine on a throwaway temp folder and drives it by hand, by whole frames or
 * single physics steps. The constructor sets process-wide switches before the engine starts and
 * the destructor puts them back to fixed values, so two instances must not overlap. Callers check
 * ok() before they step.
 */
#include "BenchGame.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Scene.h"
#include "platform/core/Time.h"
#include "dev/AutoPlayer.h"
#include "game/GameController.h"
#include "run/GameModel.h"
#include "run/DevSwitches.h"
#include "dev/RunReport.h"

#include <cstdlib>
#include <filesystem>

namespace zv::bench {

BenchGame::BenchGame(const Options& o) {
    Log::setConsoleLevel(Log::Level::Error);
    char pattern[] = "/tmp/zorvane-bench-XXXXXX";
    if (char* d = ::mkdtemp(pattern)) dir_ = d;
    EngineConfig c;
    c.headless = true;
    c.seed = o.seed;
    c.scene = o.scene;
    c.render = o.render;
    c.dataDir = dir_;
    GameModel::gameMode = o.autoplayRun ? GameModel::GameMode::Normal : GameModel::GameMode::Undefined;
    DevSwitches::god = o.autoplayRun;
    DevSwitches::autoplay = o.autoplayRun;
    RunReport::instance().reset();
    engine_ = std::make_unique<Engine>(c);
    // Without a folder init() is skipped and ok_ is false, though the Engine object still exists.
    ok_ = !dir_.empty() && engine_->init();
    if (ok_ && o.autoplayRun) {
        GameObject* p = scene().createObject("AutoPlayer");
        p->addComponent<AutoPlayer>();
        scene().keepAcrossReloads(p);
    }
}

BenchGame::~BenchGame() {
    // The engine goes first, while its data folder still exists; the error code keeps a failed
    // removal from throwing out of the destructor.
    engine_.reset();
    DevSwitches::god = false;
    DevSwitches::autoplay = false;
    GameModel::gameMode = GameModel::GameMode::Undefined;
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void BenchGame::step(int frames) {
    for (int i = 0; i < frames; i++) engine_->runFrame(Engine::HEADLESS_FRAME);
}

GameController* BenchGame::controller() const { return findService<GameController>(); }

void BenchGame::cleanUpBelow(int32_t n, int32_t keep) {
    GameController* gc = controller();
    if (!gc) return;
    float limit = Track::getBrickY(n - keep);
    for (GameObject* ch : gc->gameObject().children())
        if (ch->transform().position().y < limit) scene().destroy(ch);
    scene().flush();
}

}  // namespace zv::bench

namespace zv::bench {

void BenchGame::stepPhysics() {
    PhysicsWorld* w = PhysicsWorld::active();
    if (!w) return;
    Time::beginFixedStep();
    w->step(Time::FIXED_STEP);
    scene().flush();
    Time::endFixedStep();
}

}  // namespace zv::bench
