// Writing settings through Prefs to the real SQLite file: one save with its flush, and a batch of 50
// saves with autosave off and one Save().

#include "BenchGame.h"

#include "progress/Prefs.h"

#include <benchmark/benchmark.h>

#include <string>

namespace zv::bench {
namespace {

void prefsSaveWithFlush(benchmark::State& state) {
    BenchGame game({});
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    int32_t v = 0;
    // Each value differs from the last: an unchanged value is never written.
    for (auto _ : state) Prefs::saveDiamonds(++v);
}
BENCHMARK(prefsSaveWithFlush)->Unit(benchmark::kMicrosecond);

void prefsBatchOf50(benchmark::State& state) {
    BenchGame game({});
    if (!game.ok()) {
        state.SkipWithError("the game did not start");
        return;
    }
    int32_t v = 0;
    for (auto _ : state) {
        Prefs::autosave = false;
        ++v;
        for (int k = 0; k < 50; k++) Prefs::saveMissionProgress("bench_mission_" + std::to_string(k), v + k);
        Prefs::autosave = true;
        if (!Prefs::Save()) state.SkipWithError("the flush failed");
    }
    Prefs::autosave = true;
    state.SetLabel("50 saves, one flush");
}
BENCHMARK(prefsBatchOf50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zv::bench
