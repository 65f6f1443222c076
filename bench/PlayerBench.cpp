// The hero's target search with 30 enemies in range, every one behind a wall: the first pass
// tests the line of sight of each and fails, the second takes the nearest on screen. Time and
// heap allocations per physics step's search.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/MeleeEnemiesBase.h"
#include "game/player/IdentifyEnemy.h"

namespace qf::bench {
namespace {

// A melee enemy that stands still; only its on-screen flag matters to the search.
class StandingEnemy : public quiverfall::MeleeEnemiesBase {
    QF_COMPONENT(StandingEnemy)
public:
    void Alert() override {}
    void Patrol() override {}
    void Attack() override {}
    void Death() override {}
    Routine AiCycle() override { co_return; }
    void InitEnemy() override {}
};

void BM_Player_TargetSearch30(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    {
        Engine engine;
        GameObject* floor = engine.CreateGameObject("Floor");
        floor->transform->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({60, 1, 60});
        // One long wall between the hero and all of them.
        GameObject* wall = engine.CreateGameObject("Wall");
        wall->tag = "Wall";
        wall->AddComponent<BoxCollider>()->SetSize({24, 3, 0.5f});
        wall->transform->SetPosition({0, 1.5f, 4});
        GameObject* hero = engine.CreateGameObject("Player");
        GameObject* eye = engine.CreateGameObject("Eye", hero->transform);
        eye->transform->SetLocalPosition({0, 1.5f, 0});
        auto* finder = hero->AddComponent<quiverfall::IdentifyEnemy>();
        finder->eye = eye->transform;
        for (int i = 0; i < 30; ++i) {
            GameObject* enemy = engine.CreateGameObject("Enemy");
            enemy->tag = "enemy";
            enemy->layer = Layers::Enemy;
            const float x = -7 + 14 * static_cast<float>(i % 10) / 9, z = 7 + 2.0f * static_cast<float>(i / 10);
            enemy->transform->SetPosition({x, 0, z});
            auto* body = enemy->AddComponent<CapsuleCollider>();
            body->SetCenter({0, 0.8f, 0});
            enemy->AddComponent<Rigidbody>()->SetKinematic(true);
            enemy->AddComponent<quiverfall::EnemyHealthController>();
            enemy->AddComponent<quiverfall::EnemyAnimationController>();
            enemy->AddComponent<StandingEnemy>();
        }
        engine.StepFrames(3);
        finder->FindNearestEnemies();
        if (finder->colliderCount != 30 || !finder->NearestEnemy()) state.SkipWithError("the yard is not as meant");
        const uint64_t before = AllocationCount();
        for (auto _ : state) {
            finder->FindNearestEnemies();
            benchmark::DoNotOptimize(finder->nearestEnemy.Get());
        }
        state.counters["allocs/step"] = benchmark::Counter(static_cast<double>(AllocationCount() - before) /
                                                           static_cast<double>(state.iterations()));
        state.counters["candidates"] = finder->colliderCount;
    }
    PlatformLog::SetEcho(true);
}
BENCHMARK(BM_Player_TargetSearch30)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

}  // namespace
}  // namespace qf::bench
