// Whole headless frames of a run in progress (the autoplayer climbing in god mode), without and with
// drawing at 540x960 in the software renderer, and the drawing floor: an empty scene's frame.

#include "BenchGame.h"

#include "game/GameController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zv::bench {
namespace {

void runFrames(benchmark::State& state, BenchGame::Options o) {
    BenchGame game(o);
    if (!game.ok()) {
        state.SkipWithError("the scene did not start");
        return;
    }
    game.step(120);  // past the start of the run
    for (auto _ : state) game.step(1);
    if (GameController* gc = game.controller()) state.counters["line"] = gc->state().currentLine;
}

void headlessFrame(benchmark::State& state) { runFrames(state, {.autoplayRun = true}); }
void headlessFrameDrawn(benchmark::State& state) { runFrames(state, {.render = true, .autoplayRun = true}); }
void emptySceneFrameDrawn(benchmark::State& state) { runFrames(state, {.scene = "bench_empty", .render = true}); }

// The costliest frames of a run (30,000 frames, about 3,000 lines): where the report's max comes from.
void worstFramesOfARun(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game({.autoplayRun = true});
        if (!game.ok()) {
            state.SkipWithError("the game scene did not start");
            return;
        }
        std::vector<int32_t> lines;
        for (int64_t f = 0; f < state.range(0); f++) {
            game.step(1);
            lines.push_back(game.controller() ? game.controller()->state().currentLine : -1);
        }
        const std::vector<float>& cpu = game.engine().frameCpuUs();
        std::vector<size_t> order(cpu.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = i;
        std::partial_sort(order.begin(), order.begin() + 3, order.end(),
                          [&](size_t a, size_t b) { return cpu[a] > cpu[b]; });
        for (int k = 0; k < 3; k++) {
            std::string n = "worst" + std::to_string(k + 1) + "_";
            state.counters[n + "us"] = cpu[order[static_cast<size_t>(k)]];
            state.counters[n + "frame"] = static_cast<double>(order[static_cast<size_t>(k)]);
            state.counters[n + "line"] = lines[order[static_cast<size_t>(k)]];
        }
    }
}
BENCHMARK(worstFramesOfARun)->Arg(30000)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(headlessFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(headlessFrameDrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(emptySceneFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv::bench
