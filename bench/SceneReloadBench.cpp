// Reloading the game scene as a restart does: every object goes, the scene file is built again, and the
// next frame starts the new objects.

#include "BenchGame.h"

#include <benchmark/benchmark.h>

namespace zv::bench {
namespace {

void gameSceneReload(benchmark::State& state) {
    BenchGame game({});
    if (!game.ok()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    game.step(2);
    for (auto _ : state) {
        game.scene().requestLoad("game");
        game.scene().applyPendingLoad();
        game.step(1);
    }
    state.SetLabel("reload and its first frame");
}
BENCHMARK(gameSceneReload)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv::bench
