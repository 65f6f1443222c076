// The ad manager's frame cost with all four units loading (initialised SDK, every load in flight
// on the worker thread): the manager's time-freeze check, the SDK's check for due completions
// and its executor, in a whole engine frame. Allocations per frame are reported too.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/shared/Constant.h"
#include "sdk/ads/AdsService.h"

namespace qf::bench {
namespace {

using quiverfall::AdmobAdsManager;
using quiverfall::AdUnitSettings;

void BM_Ads_ManagerFrameFourUnitsLoading(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    quiverfall::Constant::Reset();
    {
        Engine engine;
        sdk::AdSettings settings;
        settings.initializeSeconds = 0;
        for (auto& f : settings.formats) f.minLatencySeconds = f.maxLatencySeconds = 1e6;  // never lands
        engine.EmplaceService<sdk::AdsService>(settings);
        auto* manager = engine.CreateGameObject("AdmobAdsManager")->AddComponent<AdmobAdsManager>();
        AdUnitSettings units;
        units.hasLoadingAd = true;
        units.ADMOB_ANDROID_ID = {"app", "unit/interstitial", "unit/rewarded", "unit/on-loading", "unit/app-open"};
        manager->ApplySettings(units);
        engine.StepFrames(3);  // first run and initialisation
        manager->StopAllRoutines();
        manager->LoadInterstitial();
        manager->LoadRewardedVideo();
        manager->LoadOnLoadingAd();
        manager->RequestAppOpenAd();
        engine.StepFrames(10);
        const uint64_t before = AllocationCount();
        for (auto _ : state) engine.RunFrame(1.0f / 60.0f);
        state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                            static_cast<double>(state.iterations()));
        state.counters["loading"] = static_cast<double>(sdk::AdsService::Find()->LoadsInFlight());
    }
    quiverfall::Constant::Reset();
    PlatformLog::SetEcho(true);
}
BENCHMARK(BM_Ads_ManagerFrameFourUnitsLoading)->MinTime(0.3);

}  // namespace
}  // namespace qf::bench
