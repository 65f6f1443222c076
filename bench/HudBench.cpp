// The gameplay HUD while the ability panel's three reels spin: one engine frame (the spin steps,
// the flickering names, the reel windows) plus the UI's layout and draw list.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Ui.h"
#include "game/core/EventHandler.h"
#include "game/player/SlotMachineManager.h"
#include "game/scenes/GameplayHud.h"

namespace qf::bench {
namespace {

void BM_Hud_SpinningReelsFrame(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    UiSystem& ui = UiSystem::Install(engine);
    ui.SetScreenSize({1080, 2400});
    Random::Seed(7);
    engine.CreateGameObject("EventHandler")->AddComponent<quiverfall::EventHandler>();
    quiverfall::GameplayHud hud = quiverfall::BuildGameplayHud(engine);
    auto* machine = hud.abilityCanvas->GetComponent<quiverfall::SlotMachineManager>();
    // Spins long enough for every measured frame to have all three reels running.
    machine->answer = {1 << 20, 1 << 20, 1 << 20};
    hud.abilityCanvas->SetActive(true);
    Transform* strip = machine->slotSkillObject[2]->transform;
    float height = strip->GetLocalPosition().y;
    uint64_t steps = 0;
    auto run = [&] {
        engine.RunFrame(1.0f / 60);
        benchmark::DoNotOptimize(ui.CollectDrawList().size());
        float now = strip->GetLocalPosition().y;
        steps += now != height;
        height = now;
    };
    for (int i = 0; i < 120; ++i) run();  // past the first steps: texts and strips at their size
    uint64_t before = AllocationCount();
    steps = 0;
    for (auto _ : state) run();
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
    state.counters["reels_tappable"] = machine->slot[0]->interactable ? 1 : 0;
    // A spin step lasts two frames at 60 frames a second: about 0.5.
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Hud_SpinningReelsFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace
}  // namespace qf::bench
