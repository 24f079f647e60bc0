// The track generator building lines in the real game scene, near the start of a run and far up it, and
// one line advance of a run in progress. Old objects are removed as the clean-up below the camera would.

#include "BenchGame.h"

#include "platform/core/Random.h"
#include "game/GameController.h"
#include "run/GameModel.h"

#include <benchmark/benchmark.h>

namespace zv::bench {
namespace {

// Builds lines from `from` upwards; every 100 lines the track is cut back to `from`, so every sample is
// taken within 100 lines of it.
void generatorAtLine(benchmark::State& state) {
    const auto from = static_cast<int32_t>(state.range(0));
    BenchGame game({});
    GameController* gc = game.controller();
    if (!game.ok() || !gc) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    GameModel::gameMode = GameModel::GameMode::Normal;
    Random::seed(7);
    gc->generateStartLines();
    for (int32_t n = 7; n < from; n++) {
        gc->addNewLine(n);
        if (n % 8 == 0) {
            game.cleanUpBelow(n);
            game.stepPhysics();
        }
    }
    game.cleanUpBelow(from);
    game.stepPhysics();
    int32_t n = from;
    for (auto _ : state) {
        gc->addNewLine(n);
        game.cleanUpBelow(n);
        state.PauseTiming();
        game.stepPhysics();
        if (++n == from + 100) {
            // Back to the line below `from`: what was built above it goes too.
            gc->track().lines.resize(static_cast<size_t>(from));
            game.cleanUpBelow(from + 1000);
            n = from;
        }
        state.ResumeTiming();
    }
    state.SetLabel("per line, with clean-up");
    state.counters["objects"] = static_cast<double>(game.scene().objectCount());
}
BENCHMARK(generatorAtLine)->Arg(100)->Arg(2000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// GameController::nextLine in a started run (god mode: a missing brick is no fall), with the clean-up.
void nextLineAdvance(benchmark::State& state) {
    BenchGame game({.autoplayRun = true});
    if (!game.ok()) {
        state.SkipWithError("the game scene did not start");
        return;
    }
    game.step(60);
    GameController* gc = game.controller();
    if (!gc || !gc->isGameStarted()) {
        state.SkipWithError("no run started");
        return;
    }
    for (auto _ : state) {
        gc->nextLine();
        game.cleanUpBelow(gc->state().currentLine);
        state.PauseTiming();
        game.stepPhysics();
        state.ResumeTiming();
    }
    state.counters["line"] = gc->state().currentLine;
}
BENCHMARK(nextLineAdvance)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv::bench
