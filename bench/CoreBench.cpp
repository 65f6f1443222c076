// Engine core costs: per-frame dispatch over many components, resuming waiting routines and
// starting and stopping them.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/core/BlockPool.h"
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
    state.counters["ns_per_call"] =
        benchmark::Counter(frames * 9000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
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

class Starter : public Component {
    QF_COMPONENT(Starter)
public:
    uint64_t ends = 0;
    Routine Pause() { co_await NextFrame(); }
    Routine Once() {
        co_await Pause();  // a nested routine on the same entry
        ++ends;
    }
};

// Each round starts 100 routines (each runs up to its first wait at once, inside a nested one),
// stops half of them by handle and runs one frame, in which the rest finish.
void BM_Core_RoutineStartStop(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    auto* s = engine.CreateGameObject("S")->AddComponent<Starter>();
    constexpr int kPerRound = 100;
    auto round = [&] {
        for (int i = 0; i < kPerRound; ++i) {
            RoutineHandle h = s->StartRoutine(s->Once());
            if (i % 2) s->StopRoutine(h);
        }
        engine.RunFrame(1.0f / 60);
    };
    for (int i = 0; i < 10; ++i) round();
    const BlockPool::Counts pool = BlockPool::Routines().Tally();
    const uint64_t before = AllocationCount();
    for (auto _ : state) round();
    const double starts = static_cast<double>(state.iterations()) * kPerRound;
    state.counters["allocs_per_start"] = static_cast<double>(AllocationCount() - before) / starts;
    const uint64_t made = BlockPool::Routines().Tally().made - pool.made;
    state.counters["pool_blocks_made"] = static_cast<double>(made);
    state.counters["ns_per_start"] =
        benchmark::Counter(starts, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Core_RoutineStartStop)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qf::bench

BENCHMARK_MAIN();
