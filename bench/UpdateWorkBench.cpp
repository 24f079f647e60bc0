// The update work of 6,000 frames of a run from line 1,000, from line 10,000 and from line 20,000,
// counted in instructions by callgrind: a measure of growth that load from other work on the machine
// cannot move. Registered only under valgrind (scripts/bench-run --callgrind runs it), since it plays
// 200,000 frames; each window is dumped as its own callgrind profile.

#if __has_include(<valgrind/callgrind.h>)

#include "BenchGame.h"

#include "game/GameController.h"

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <string>

namespace zv::bench {
namespace {

void updateWorkByLine(benchmark::State& state) {
    for (auto _ : state) {
        BenchGame game({.autoplayRun = true});
        if (!game.ok() || !game.controller()) {
            state.SkipWithError("the game scene did not start");
            return;
        }
        for (int32_t from : {1000, 10000, 20000}) {
            while (findService<GameController>()->state().currentLine < from) game.step(1);
            std::string name = "from_line_" + std::to_string(findService<GameController>()->state().currentLine);
            CALLGRIND_ZERO_STATS;
            CALLGRIND_START_INSTRUMENTATION;
            game.step(6000);
            CALLGRIND_STOP_INSTRUMENTATION;
            CALLGRIND_DUMP_STATS_AT(name.c_str());
        }
    }
}

bool registerUnderValgrind() {
    if (!RUNNING_ON_VALGRIND) return false;
    benchmark::RegisterBenchmark("updateWorkByLine", updateWorkByLine)->Iterations(1);
    return true;
}
[[maybe_unused]] const bool registered = registerUnderValgrind();

}  // namespace
}  // namespace zv::bench

#endif
