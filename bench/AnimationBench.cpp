// Animation and tween costs per frame: a level's worth of animated enemies and running tweens.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"

namespace qf::bench {
namespace {

// An enemy-sized controller: locomotion, attack with a once-per-loop hook, hit and death.
constexpr const char* kEnemyController = R"({
  "name": "BenchEnemy",
  "parameters": [
    {"name": "isAttack", "type": "bool"}, {"name": "isWalking", "type": "bool"},
    {"name": "Attack", "type": "trigger"}, {"name": "GetHurt", "type": "trigger"},
    {"name": "isDeath", "type": "trigger"}, {"name": "Forwards", "type": "float"},
    {"name": "speed", "type": "float", "default": 1}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "length": 1.2, "loop": true, "transitions": [
      {"to": "Walk", "conditions": [{"parameter": "isWalking", "mode": "true"}]},
      {"to": "Attack", "conditions": [{"parameter": "Attack"}, {"parameter": "isAttack", "mode": "true"}]}]},
    {"name": "Walk", "length": 0.8, "loop": true, "transitions": [
      {"to": "Idle", "conditions": [{"parameter": "isWalking", "mode": "false"}]}]},
    {"name": "Attack", "length": 1, "loop": true, "speedParameter": "speed",
     "hooks": [{"type": "BenchVolley", "fields": {"attackTime": 0.7}}],
     "events": [{"time": 0.4, "method": "BenchStep"}],
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "isAttack", "mode": "false"}]}]},
    {"name": "Hit", "length": 0.4, "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Death", "length": 2}
  ],
  "anyState": [
    {"to": "Hit", "conditions": [{"parameter": "GetHurt"}]},
    {"to": "Death", "conditions": [{"parameter": "isDeath"}]}
  ]
})";

// Kept at file level because the hook and the component have no reference to the benchmark that
// reads them. The benchmark zeroes them after its warm-up.
uint64_t volleys = 0, entries = 0, clipSteps = 0;

// Attached to the Attack state by its name in the controller text. It counts entries into the
// state and one volley per loop, using mark as the normalized time at which the current loop
// began.
class BenchVolley : public StateHook {
public:
    float attackTime = 0.7f, mark = 0;
    bool SetField(std::string_view name, const MethodArg& value) override {
        return name == "attackTime" && ReadField(value, attackTime);
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& s) override {
        mark = s.normalizedTime;
        ++entries;
    }
    void OnStateUpdate(Animator&, const AnimatorStateInfo& s) override {
        // Relies on normalizedTime growing past 1 as the state loops. Entered at 0 with attackTime
        // 0.7, the first volley comes at 0.7, mark moves to 1.0 and the next is due at 1.7.
        if (s.normalizedTime < mark + attackTime) return;
        ++volleys;
        // Skips the rest of this loop, counted from the frame that noticed the volley, so a late
        // frame carries over: a volley seen at 0.72 puts mark at 1.02 and the next at 1.72.
        mark = s.normalizedTime + (1 - attackTime);
    }
};

// Receives the clip event that the Attack state places at 0.4 seconds, bound by method name in the
// benchmark.
class BenchStepper : public Component {
    QF_COMPONENT(BenchStepper)
public:
    void BenchStep() { ++clipSteps; }
};

// 40 enemies whose game code flips their parameters every frame, as the enemy controllers do.
void BM_Animation_FortyControllers(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    // The controller text names the hook and the event method, so both are registered before it is
    // parsed.
    StateHooks::Register<BenchVolley>("BenchVolley");
    Methods::Bind("BenchStep", &BenchStepper::BenchStep);
    Engine engine;
    auto controller = ParseAnimatorController(kEnemyController, "bench").controller;
    std::vector<Animator*> animators;
    for (int i = 0; i < 40; ++i) {
        GameObject* o = engine.CreateGameObject("Enemy");
        o->AddComponent<BenchStepper>();
        Animator* a = o->AddComponent<Animator>();
        a->SetController(controller);
        animators.push_back(a);
    }
    // Hashed once here, so the measured frames do not include turning names into ids.
    const int isAttack = Animator::StringToHash("isAttack"), attack = Animator::StringToHash("Attack"),
              isWalking = Animator::StringToHash("isWalking"), hurt = Animator::StringToHash("GetHurt"),
              forwards = Animator::StringToHash("Forwards");
    uint64_t frame = 0;
    auto drive = [&] {
        ++frame;
        for (size_t i = 0; i < animators.size(); ++i) {
            Animator* a = animators[i];
            // A 240-frame cycle, 4 seconds at 60 frames a second: walk below 60, stand until 90,
            // attack from there, take a hit at 200. The step of 7 gives the 40 enemies different
            // phases, so their transitions do not all land on one frame.
            uint64_t phase = (frame + i * 7) % 240;
            a->SetBool(isWalking, phase < 60);
            a->SetBool(isAttack, phase >= 90);
            // The transition from Idle needs the trigger and isAttack together, and both are set
            // before this frame runs. Each enemy gets one trigger per cycle, so about 40 / 240 =
            // 0.17 attacks a frame can be expected.
            if (phase == 90) a->SetTrigger(attack);
            if (phase == 200) a->SetTrigger(hurt);
            a->SetFloat(forwards, phase < 60 ? 1.0f : 0.0f);
        }
        engine.RunFrame(1.0f / 60);
    };
    // 300 frames cover more than one full cycle, so each enemy has been through every phase before
    // allocations are counted.
    for (int i = 0; i < 300; ++i) drive();
    volleys = entries = clipSteps = 0;
    uint64_t before = AllocationCount();
    for (auto _ : state) drive();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(AllocationCount() - before) / frames;
    // Attack entries, volleys and clip events per frame, to show the machines really run.
    state.counters["attacks_per_frame"] = static_cast<double>(entries) / frames;
    state.counters["volleys_per_frame"] = static_cast<double>(volleys) / frames;
    state.counters["events_per_frame"] = static_cast<double>(clipSteps) / frames;
}
BENCHMARK(BM_Animation_FortyControllers)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// 200 running tweens of the common kinds: positions, scales, a value with a step callback,
// jumps and a looping sequence, all looping so the count stays steady.
void BM_Tween_TwoHundredTweens(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    // Sized up front because the tweens keep pointers into it; growing it later would leave them
    // dangling.
    std::vector<float> fills(40);
    uint64_t shown = 0;
    // Each pass starts five looping tweens, counting the sequence as one: a move, a scale, a
    // float, a jump and the pulse. Forty passes make the 200.
    for (int i = 0; i < 40; ++i) {
        Transform* t = engine.CreateGameObject("Mover")->transform;
        // Durations run from 1.00 to 1.39 seconds, which spreads the turning points over different
        // frames.
        Tweens::Move(*t, {float(i), 2, 5}, 1.0f + i * 0.01f).SetLoops(-1, LoopType::Yoyo);
        Tweens::Scale(*t, 1.2f, 0.5f).SetEase(Ease::InOutCubic).SetLoops(-1, LoopType::Yoyo);
        float* fill = &fills[i];
        Tweens::Float([fill] { return *fill; }, [fill](float v) { *fill = v; }, 1, 5)
            .SetEase(Ease::Linear)
            .SetLoops(-1)
            .OnUpdate([&shown] { ++shown; });
        Transform* coin = engine.CreateGameObject("Coin")->transform;
        Tweens::Jump(*coin, {1, 0, 1}, 1, 1, 1).SetLoops(-1);
        Sequence pulse = Tweens::NewSequence();
        // Join runs the scale alongside the move, so one pulse lasts 0.25 seconds rather than 0.5.
        pulse.Append(Tweens::LocalMoveAxis(*coin, Axis::Y, 9, 0.25f)).Join(Tweens::ScaleAxis(*coin, Axis::X, 1, 0.25f));
        pulse.SetLoops(-1);
    }
    engine.StepFrames(30);
    uint64_t before = AllocationCount();
    for (auto _ : state) engine.RunFrame(1.0f / 60);
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tween_TwoHundredTweens)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

// Hits on enemies: every frame four shake sequences start and older ones finish, so slots are
// taken and given back continuously.
void BM_Tween_ShakeSequencesComeAndGo(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    std::vector<Transform*> enemies;
    for (int i = 0; i < 40; ++i) enemies.push_back(engine.CreateGameObject("Enemy")->transform);
    size_t next = 0;
    auto hit = [&] {
        for (int k = 0; k < 4; ++k) {
            // Goes round the 40 enemies four at a time, so each is hit again after 10 frames. A
            // sequence lasts 0.5 seconds, or 30 frames, so about three overlap on an enemy and
            // about 120 run at once.
            Transform* t = enemies[next++ % enemies.size()];
            Sequence s = Tweens::NewSequence();
            s.Append(Tweens::Scale(*t, {1, 1.2f, 1}, 0.5f).SetEase(Ease::Linear))
                .Join(Tweens::ShakeScale(*t, 0.5f, 0.4f, 10, 90, true));
            // Puts the scale back to 1 whatever the overlapping scales and shakes left behind.
            s.OnComplete([t] { t->SetLocalScale(Vector3{1}); });
        }
        engine.RunFrame(1.0f / 60);
    };
    // 120 frames are four sequence lifetimes, so as many finish as start by the time counting
    // begins.
    for (int i = 0; i < 120; ++i) hit();
    uint64_t before = AllocationCount();
    for (auto _ : state) hit();
    state.counters["tweens"] = static_cast<double>(Tweens::ActiveCount());
    state.counters["allocs_per_frame"] =
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Tween_ShakeSequencesComeAndGo)->Unit(benchmark::kMicrosecond)->MinTime(0.2);

}  // namespace
}  // namespace qf::bench
