// How a whole headless frame grows with the crowd: the melee and ranged yards with their own enemy
// kinds taken in turn on a grid, 20 to 200 of them, the hero and every enemy made endless, measured
// after 20 s of play (past the game's ad start-up, the app-open ad and the first loads, over by
// 16 s, which is the run's and not the level frame's). Time, heap allocations and touching pairs
// per frame; the frame at 200 should cost at most ten times the frame at 20.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "bench/FixtureLevel.h"

namespace qf::bench {
namespace {

void RunCrowd(benchmark::State& state, const char* yard) {
    FixtureLevel level(yard, static_cast<int>(state.range(0)));
    // The enemies come at 1.5 s and take the level's health a second later; theirs is made
    // endless then and again at the end of the 20 s of play.
    level.Frames(60 * 3);
    level.MakeEndless();
    level.Frames(60 * 17);
    level.MakeEndless();
    const uint64_t before = AllocationCount();
    double pairs = 0;
    for (auto _ : state) {
        level.Frame();
        pairs += level.TouchingPairs();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["touching_pairs"] = pairs / frames;
    state.counters["enemies_left"] = level.EnemiesLeft();
}

void BM_Scale_MeleeLevelFrame(benchmark::State& state) {
    RunCrowd(state, "melee");
}
void BM_Scale_RangedLevelFrame(benchmark::State& state) {
    RunCrowd(state, "ranged");
}
BENCHMARK(BM_Scale_MeleeLevelFrame)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_Scale_RangedLevelFrame)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace qf::bench
