// Physics and navigation costs on the heaviest level shape: three walled platforms, 20 enemies,
// 36 arrows and 25 thrown projectiles in flight and the hero's mover; the bake of that level's
// navigation mesh; a crowd of 20 agents walking it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

namespace qf::bench {
namespace {

constexpr float kStep = Time::FixedDeltaTime();
constexpr int kPlatforms = 3;
constexpr float kPlatformLength = 24, kPlatformWidth = 16, kGap = 6;

// Centre of platform i along z. Centres lie 24 + 6 = 30 apart, so the three platforms sit at 0, 30
// and 60.
float PlatformZ(int i) { return i * (kPlatformLength + kGap); }

// Makes one box without a Rigidbody, placed by its centre and full size. Size and trigger flag are
// set in the callback of AddComponentWith, and only walkable boxes get the NavMeshWalkable marker.
GameObject* StaticBox(Engine& engine, const char* name, Vector3 center, Vector3 size, bool walkable = false,
                      bool trigger = false) {
    GameObject* o = engine.CreateGameObject(name);
    o->transform->SetPosition(center);
    o->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
        b.SetSize(size);
        b.SetTrigger(trigger);
    });
    if (walkable) o->AddComponent<NavMeshWalkable>();
    return o;
}

// Floors, walls, pillars, bridges between the platforms and each platform's trigger volume.
void BuildLevel(Engine& engine) {
    for (int p = 0; p < kPlatforms; ++p) {
        float z = PlatformZ(p);
        // One unit thick and centred at -0.5, so the walking surface lies at y = 0.
        StaticBox(engine, "Floor", {0, -0.5f, z}, {kPlatformWidth, 1, kPlatformLength}, true);
        StaticBox(engine, "WallLeft", {-kPlatformWidth / 2, 1.5f, z}, {0.5f, 3, kPlatformLength});
        StaticBox(engine, "WallRight", {kPlatformWidth / 2, 1.5f, z}, {0.5f, 3, kPlatformLength});
        // Each end wall is two pieces, x from -8 to -2 and from 2 to 8, which leaves a doorway 4
        // wide, the width of the bridge.
        StaticBox(engine, "WallBackLeft", {-5, 1.5f, z - kPlatformLength / 2}, {6, 3, 0.5f});
        StaticBox(engine, "WallBackRight", {5, 1.5f, z - kPlatformLength / 2}, {6, 3, 0.5f});
        StaticBox(engine, "WallFrontLeft", {-5, 1.5f, z + kPlatformLength / 2}, {6, 3, 0.5f});
        StaticBox(engine, "WallFrontRight", {5, 1.5f, z + kPlatformLength / 2}, {6, 3, 0.5f});
        // Bit 0 of k picks the side and k < 2 the end, giving pillars at x = -4 or 4 and 5 units
        // before or behind the centre.
        for (int k = 0; k < 4; ++k)
            StaticBox(engine, "Pillar", {k % 2 ? 4.0f : -4.0f, 1.5f, z + (k < 2 ? -5.0f : 5.0f)}, {1, 3, 1});
        StaticBox(engine, "Plateform", {0, 1, z}, {kPlatformWidth - 1, 2, kPlatformLength - 1}, false, true)->tag =
            "Plateform";
        // The extra unit of length makes the bridge overlap both floors by 0.5. For p = 0 it is
        // centred at z = 15 and spans 11.5 to 18.5, while the floors end at 12 and begin at 18.
        // The last platform has no bridge after it.
        if (p + 1 < kPlatforms)
            StaticBox(engine, "Bridge", {0, -0.5f, z + kPlatformLength / 2 + kGap / 2}, {4, 1, kGap + 1}, true);
    }
}

// A body with its launch state, kept so that the same object can be fired again instead of
// creating a new one.
struct Flyer {
    Rigidbody* body;
    Vector3 start;
    Vector3 velocity;
};

// The level plus its moving parts. The pointers refer to objects created through the engine, so
// the engine has to outlive this struct; the benchmarks declare it first.
struct HeavyLevel {
    std::vector<GameObject*> enemies;
    std::vector<Vector3> enemyHomes;
    std::vector<Flyer> arrows, projectiles;
    CharacterController* hero = nullptr;

    explicit HeavyLevel(Engine& engine) {
        BuildLevel(engine);
        // A fixed seed repeats the same positions and velocities from run to run, so timings stay
        // comparable. Adding or reordering random draws below changes the layout.
        Random::Seed(3);
        for (int i = 0; i < 20; ++i) {
            GameObject* e = engine.CreateGameObject("Enemy");
            e->tag = "enemy";
            e->layer = Layers::Enemy;
            Vector3 home(Random::Range(-6.0f, 6.0f), 1, PlatformZ(i % kPlatforms) + Random::Range(-9.0f, 9.0f));
            e->transform->SetPosition(home);
            e->AddComponent<CapsuleCollider>();
            // Kinematic, because Tick places the enemies directly instead of letting forces move
            // them.
            e->AddComponentWith<Rigidbody>([](Rigidbody& rb) { rb.SetKinematic(true); });
            enemies.push_back(e);
            enemyHomes.push_back(home);
        }
        for (int i = 0; i < 36; ++i) {
            GameObject* a = engine.CreateGameObject("Arrow");
            a->layer = Layers::Projectile;
            a->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({0.08f, 0.08f, 0.8f}); });
            auto* rb = a->AddComponentWith<Rigidbody>([](Rigidbody& r) {
                // Without gravity an arrow leaves level at height 1.2 and 25 units a second along
                // z, with a small random sideways drift.
                r.SetUseGravity(false);
                r.SetMass(0.1f);
            });
            Vector3 start(Random::Range(-6.0f, 6.0f), 1.2f, PlatformZ(i % kPlatforms) - 10);
            arrows.push_back({rb, start, Vector3(Random::Range(-3.0f, 3.0f), 0, 25)});
        }
        for (int i = 0; i < 25; ++i) {
            GameObject* p = engine.CreateGameObject("Projectile");
            p->layer = Layers::Projectile;
            p->AddComponentWith<SphereCollider>([](SphereCollider& s) {
                s.SetRadius(0.2f);
                // As triggers, the projectiles report overlaps but are not pushed back by what
                // they touch.
                s.SetTrigger(true);
            });
            auto* rb = p->AddComponent<Rigidbody>();
            Vector3 start(Random::Range(-6.0f, 6.0f), 1.5f, PlatformZ(i % kPlatforms) + 8);
            projectiles.push_back({rb, start, Vector3(Random::Range(-1.0f, 1.0f), 4.9f, -6)});
        }
        GameObject* h = engine.CreateGameObject("Hero");
        h->tag = "Player";
        h->layer = Layers::Player;
        h->transform->SetPosition({0, 1.05f, 0});
        hero = h->AddComponent<CharacterController>();
        for (auto& f : arrows) Launch(f);
        for (auto& f : projectiles) Launch(f);
    }

    // Resets both position and velocity, so a flyer that has hit something or strayed starts over
    // exactly as it did the first time.
    static void Launch(Flyer& f) {
        f.body->transform->SetPosition(f.start);
        f.body->SetVelocity(f.velocity);
    }

    // One step of game work around the simulation: enemies walk, the hero runs in a circle, one
    // arrow and one projectile are fired again (so each flies for a fraction of a second).
    void Tick(int step) {
        // Enemies circle their homes at radius 1, each shifted by its index so they don't move in
        // step. The hero's heading turns one radian per second at 8 units a second, a circle of
        // radius 8 where no wall stops it, and the small downward part is one step's fall under
        // gravity.
        float t = step * kStep;
        for (size_t i = 0; i < enemies.size(); ++i)
            enemies[i]->transform->SetPosition(enemyHomes[i] + Vector3(std::sin(t + float(i)), 0, std::cos(t + float(i))));
        hero->Move(Vector3(std::cos(t), 0, std::sin(t)) * (8 * kStep) + Vector3(0, -9.81f * kStep * kStep, 0));
        // The remainder walks through each list in turn: step 40 fires arrow 4 and projectile 15.
        // An arrow thus flies 36 steps between launches and a projectile 25.
        Launch(arrows[size_t(step) % arrows.size()]);
        Launch(projectiles[size_t(step) % projectiles.size()]);
    }
};

void BM_Physics_StepHeavyLevel(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    HeavyLevel level(engine);
    int step = 0;
    for (; step < 1000; ++step) {  // past every first contact, pool and array growth
        level.Tick(step);
        world.PhysicsStep(kStep);
    }
    // Baselines taken after the warm-up, so the counters below hold only what the measured steps
    // add. The step number runs on from the warm-up, which keeps the movement and launch order
    // unbroken.
    uint64_t allocations = AllocationCount();
    uint64_t libraryAllocations = world.GetStatistics().libraryAllocations;
    for (auto _ : state) {
        level.Tick(step++);
        world.PhysicsStep(kStep);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["allocs_per_step"] = static_cast<double>(AllocationCount() - allocations) / steps;
    state.counters["bullet_allocs_per_step"] =
        static_cast<double>(world.GetStatistics().libraryAllocations - libraryAllocations) / steps;
    // Read once after the last step, so this is a snapshot and not an average.
    state.counters["touching_pairs"] = world.GetStatistics().touchingPairs;
    state.counters["colliders"] = world.GetStatistics().colliders;
}
BENCHMARK(BM_Physics_StepHeavyLevel)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_Physics_OverlapAndLineOfSight(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    HeavyLevel level(engine);
    // Steps without Tick, so the enemies stay at their homes and each measured search sees the
    // same scene.
    for (int step = 0; step < 50; ++step) world.PhysicsStep(kStep);
    // Room for 64 hits, well above the 20 enemies the layer mask lets through, so the result is
    // not cut short.
    Collider* found[64];
    const Vector3 eye(0, 1.5f, 0);
    for (auto _ : state) {
        // The target search of one step: the enemies in range, then a line of sight to each.
        int n = Physics::OverlapSphereNonAlloc({0, 1, 0}, 15, found, LayerMask::Of(Layers::Enemy));
        // The radius of 15 covers the first platform, whose 7 enemies are at most about 11 away,
        // but not the second, whose enemies start at z = 21. DoNotOptimize keeps the otherwise
        // unused line tests from being removed.
        for (int i = 0; i < n; ++i) benchmark::DoNotOptimize(Physics::Linecast(eye, found[i]->transform->GetPosition()));
    }
}
BENCHMARK(BM_Physics_OverlapAndLineOfSight)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_Navigation_BakeHeavyLevel(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    // Only the static level is built, once and outside the timing, so each iteration bakes the
    // same geometry again.
    BuildLevel(engine);
    NavigationWorld& navigation = NavigationWorld::Of(engine);
    for (auto _ : state) benchmark::DoNotOptimize(navigation.Bake({}, "benchmark"));
    state.counters["polygons"] = navigation.GetStatistics().polygons;
}
BENCHMARK(BM_Navigation_BakeHeavyLevel)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Navigation_Crowd20(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    BuildLevel(engine);
    Random::Seed(5);
    std::vector<NavMeshAgent*> agents;
    // Agents are dealt out by i % 3: seven each on the first two platforms and six on the last.
    for (int i = 0; i < 20; ++i) {
        GameObject* o = engine.CreateGameObject("Goblin");
        o->transform->SetPosition({Random::Range(-6.0f, 6.0f), 0, PlatformZ(i % kPlatforms) + Random::Range(-9.0f, 9.0f)});
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    NavigationWorld& navigation = NavigationWorld::Of(engine);
    navigation.Bake({}, "benchmark");
    // Gives each agent a random goal on the platform it started on, using the same i % 3. The
    // draws continue the seeded sequence, so successive calls choose new goals in a repeatable
    // order.
    auto sendAll = [&] {
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination({Random::Range(-6.0f, 6.0f), 0, PlatformZ(int(i) % kPlatforms) + Random::Range(-9.0f, 9.0f)});
    };
    const float frame = 1.0f / 60;
    // Goals are first set after the bake, when there is a mesh to walk on; two seconds of movement
    // then pass before counting starts.
    sendAll();
    for (int i = 0; i < 120; ++i) navigation.Advance(frame, frame);
    uint64_t allocations = AllocationCount();
    int frames = 0;
    for (auto _ : state) {
        // Counted up before the test, so the first resend comes on frame 180 and not at once. It
        // falls inside the timed loop, so the averages include the cost of new destinations.
        if (++frames % 180 == 0) sendAll();  // new destinations every three seconds
        navigation.Advance(frame, frame);
    }
    state.counters["allocs_per_update"] =
        static_cast<double>(AllocationCount() - allocations) / static_cast<double>(state.iterations());
    state.counters["agents"] = navigation.GetStatistics().agents;
}
BENCHMARK(BM_Navigation_Crowd20)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
}  // namespace qf::bench
