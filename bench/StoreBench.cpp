// Writing settings through Prefs to the real SQLite file: one save with its flush, and a batch of 50
// saves with autosave off and one save(); and the frames of a run that hold a checkpoint of the log.

#include "BenchGame.h"

#include "platform/store/Settings.h"
#include "progress/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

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
        if (!Prefs::save()) state.SkipWithError("the flush failed");
    }
    Prefs::autosave = true;
    state.SetLabel("50 saves, one flush");
}
BENCHMARK(prefsBatchOf50)->Unit(benchmark::kMicrosecond);

// A run that nothing ends (god mode, autoplayer) for range(0) frames, with the store's own log limit: the
// costliest update among the frames a checkpoint started in or ran through, and the frame after each,
// which writes what waited; the costliest of the other frames after the first second, and the log's peak.
void worstFrameWithACheckpoint(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game({.autoplayRun = true});
        if (!game.ok()) {
            state.SkipWithError("the game scene did not start");
            return;
        }
        SettingsStore& store = Settings::store();
        std::vector<size_t> held;
        bool heldLast = false;
        for (int64_t f = 0; f < state.range(0); f++) {
            const size_t frame = game.engine().frameCpuUs().size();
            const int started = store.checkpointsStarted();
            const bool runningBefore = store.isCheckpointRunning();
            game.step(1);
            const bool holds = runningBefore || store.isCheckpointRunning() || store.checkpointsStarted() != started;
            if (holds || heldLast) held.push_back(frame);
            heldLast = holds;
        }
        const std::vector<float>& cpu = game.engine().frameCpuUs();
        float worst = 0;
        std::vector<bool> isHeld(cpu.size(), false);
        for (size_t f : held)
            if (f < cpu.size()) {
                worst = std::max(worst, cpu[f]);
                isHeld[f] = true;
            }
        // The first second is the scene's start, in neither figure.
        float worstOther = 0;
        for (size_t f = 60; f < cpu.size(); f++)
            if (!isHeld[f]) worstOther = std::max(worstOther, cpu[f]);
        state.counters["checkpoints"] = store.checkpointsStarted();
        state.counters["frames_with_checkpoint"] = static_cast<double>(held.size());
        state.counters["worst_with_checkpoint_us"] = worst;
        state.counters["worst_without_checkpoint_us"] = worstOther;
        state.counters["log_peak_bytes"] = static_cast<double>(store.logPeakBytes());
    }
}
BENCHMARK(worstFrameWithACheckpoint)->Arg(120000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zv::bench
