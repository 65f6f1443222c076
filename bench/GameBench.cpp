// A whole headless frame of the game in its heaviest melee fight: the melee yard (two cyclopes and
// a Hercules on one platform) with the hero shooting and the three of them striking back, made
// endless by health no blow can use up. Time and heap allocations per frame, to be read against
// BM_Physics_StepHeavyLevel of the same run.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/FixtureLevel.h"

namespace qf::bench {
namespace {

void BM_Game_MeleeLevelFrame(benchmark::State& state) {
    FixtureLevel level("melee");
    // The enemies come at 1.5 s and reach the hero some seconds later.
    level.Frames(60 * 9);
    level.MakeEndless();
    // Past every first hit, pool and list growth, and past the game's ad start-up (the app-open
    // ad and the first loads, over by 16 s), which is the run's, not the level frame's.
    level.Frames(60 * 11);
    const uint64_t before = AllocationCount();
    for (auto _ : state) level.Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["enemies_left"] = level.EnemiesLeft();
}
BENCHMARK(BM_Game_MeleeLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace qf::bench
