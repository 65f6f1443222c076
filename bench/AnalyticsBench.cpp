// Analytics costs: one design event committed to analytics.db, as a level start or an ad step
// sends it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/analytics/AnalyticsService.h"

namespace qf::bench {
namespace {

void BM_Analytics_DesignEventToStore(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quiverfall-bench-analytics-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        Engine engine;
        sdk::AnalyticsService service({dir, {}});
        for (auto _ : state) service.AddDesignEvent("Level:Started:Stage1:Level1");
        state.SetItemsProcessed(state.iterations());
    }
    std::filesystem::remove_all(dir);
    PlatformLog::SetEcho(true);
}
BENCHMARK(BM_Analytics_DesignEventToStore)->MinTime(0.2);

}  // namespace
}  // namespace qf::bench
