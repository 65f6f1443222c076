// Engine core costs: per-frame dispatch over many components and resuming waiting routines.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qf::bench {
namespace {

class Ticker : public Component {
    QF_COMPONENT(Ticker)
public:
    uint64_t ticks = 0;
    void FixedUpdate() override { ++ticks; }
    void Update() override { ++ticks; }
    void LateUpdate() override { ++ticks; }
};

class Waiter : public Component {
    QF_COMPONENT(Waiter)
public:
    uint64_t wakes = 0;
    Routine Loop() {
        while (true) {
            ++wakes;
            co_await NextFrame();
        }
    }
};

// 1,000 objects with three components each; every frame runs one physics step, so each
// component gets three calls: 9,000 calls per frame.
void BM_Core_FrameDispatch(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = engine.CreateGameObject("O");
        for (int c = 0; c < 3; ++c) o->AddComponent<Ticker>();
    }
    engine.StepFrames(10, 0.02f);
    uint64_t before = AllocationCount();
    for (auto _ : state) engine.RunFrame(0.02f);
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    state.counters["ns_per_call"] = benchmark::Counter(frames * 9000, benchmark::Counter::kIsRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_Core_FrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_Core_ResumeRoutines(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    for (int i = 0; i < 1000; ++i) {
        auto* w = engine.CreateGameObject("W")->AddComponent<Waiter>();
        w->StartRoutine(w->Loop());
    }
    engine.StepFrames(10, 1.0f / 60);
    uint64_t before = AllocationCount();
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Core_ResumeRoutines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf::bench

BENCHMARK_MAIN();
