// A whole headless frame of the game in its heaviest ranged fight: the ranged yard (three goblins,
// two heavy throwers and a fire-ball boss walking its waypoints on one platform) with the hero
// shooting and all six throwing at it, made endless by health no hit can use up. Time and heap
// allocations per frame, to be read against BM_Physics_StepHeavyLevel of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/FixtureLevel.h"
#include "game/enemies/ProjectileEnemiesBase.h"

namespace qf::bench {
namespace {

void BM_Game_RangedLevelFrame(benchmark::State& state) {
    FixtureLevel level("ranged");
    // The enemies come at 1.5 s and take their level's health 1 s later; their cycles start
    // 2 s after they came.
    level.Frames(60 * 3);
    level.MakeEndless();
    // Past every first throw, hit and marker, pool and list growth, and past the game's ad
    // start-up (the app-open ad and the first loads, over by 16 s); the level's health has
    // reached every enemy by now, so theirs is made endless again.
    level.Frames(60 * 17);
    level.MakeEnemiesEndless();
    // Throws during the measured frames: every launch moves a pool's cursor.
    int64_t launches = 0;
    std::vector<quiverfall::ProjectileEnemiesBase*> throwers;
    for (auto* t : level.engine().FindObjectsOfType<quiverfall::ProjectileEnemiesBase>()) throwers.push_back(t);
    std::vector<int> cursors(throwers.size());
    const uint64_t before = AllocationCount();
    for (auto _ : state) {
        level.Frame();
        for (size_t i = 0; i < throwers.size(); ++i) {
            if (throwers[i]->counter != cursors[i]) ++launches;
            cursors[i] = throwers[i]->counter;
        }
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["throwers"] = static_cast<double>(throwers.size());
    state.counters["launches_per_s"] = static_cast<double>(launches) / frames * 60;
    state.counters["enemies_left"] = level.EnemiesLeft();
}
BENCHMARK(BM_Game_RangedLevelFrame)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace
}  // namespace qf::bench
