// Physics and navigation costs on the heaviest level shape: three walled platforms, 20 enemies,
// 36 arrows and 25 thrown projectiles in flight and the hero's mover, through the engine and
// through Bullet alone (the floor the engine's step is read against); the bake of that level's
// navigation mesh; a crowd of 20 agents walking it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/Bullet.h"

namespace qf::bench {
namespace {

// Builds one level twice, from engine objects and from plain Bullet objects, and times a
// simulation step of both, next to a target query, a navigation bake and a walking crowd.
// LevelBoxes supplies the geometry and HeavyLayout the movers' starts and paths, so both worlds
// are fed the same numbers. In the two step benchmarks Tick places the movers and the world is
// advanced afterwards. Their step number runs on from the warm-up into the timed loop, so motion
// continues without a jump. Allocation figures are differences between running totals read before
// and after the loop.
constexpr float kStep = Time::FixedDeltaTime();
constexpr int kPlatforms = 3;
constexpr float kPlatformLength = 24, kPlatformWidth = 16, kGap = 6;

// Platform centres lie 30 apart, at 0, 30 and 60 for i = 0, 1 and 2. The first floor therefore
// covers z from -12 to 12 and the second starts at 18, which leaves the gap of 6 between them.
float PlatformZ(int i) {
    return i * (kPlatformLength + kGap);
}

// One box of the level's layout.
struct BoxSpec {
    const char* name;
    // The size holds full edge lengths. BuildLevel hands it on unchanged, while RawHeavyLevel
    // halves it because Bullet's box shape takes half extents.
    Vector3 center, size;
    // Without either flag a box is a plain solid obstacle. The list below fills these by position,
    // so swapping the two would turn floors into triggers.
    bool walkable = false, trigger = false;
};

// Floors, walls, pillars, bridges between the platforms and each platform's trigger volume.
std::vector<BoxSpec> LevelBoxes() {
    std::vector<BoxSpec> boxes;
    // A platform yields 12 boxes (a floor, six wall pieces, four pillars, a trigger), and there
    // are two bridges between the three: 38 boxes in total.
    for (int p = 0; p < kPlatforms; ++p) {
        float z = PlatformZ(p);
        // Centred at -0.5 with a height of 1, the floor has its top at y = 0. The walls and
        // pillars, 3 high and centred at 1.5, stand exactly on it.
        boxes.push_back({"Floor", {0, -0.5f, z}, {kPlatformWidth, 1, kPlatformLength}, true});
        boxes.push_back({"WallLeft", {-kPlatformWidth / 2, 1.5f, z}, {0.5f, 3, kPlatformLength}});
        boxes.push_back({"WallRight", {kPlatformWidth / 2, 1.5f, z}, {0.5f, 3, kPlatformLength}});
        // The end walls come in halves that cover x from -8 to -2 and from 2 to 8. The opening of
        // 4 between them is as wide as a bridge, so a change to one width has to be matched in the
        // other.
        boxes.push_back({"WallBackLeft", {-5, 1.5f, z - kPlatformLength / 2}, {6, 3, 0.5f}});
        boxes.push_back({"WallBackRight", {5, 1.5f, z - kPlatformLength / 2}, {6, 3, 0.5f}});
        boxes.push_back({"WallFrontLeft", {-5, 1.5f, z + kPlatformLength / 2}, {6, 3, 0.5f}});
        boxes.push_back({"WallFrontRight", {5, 1.5f, z + kPlatformLength / 2}, {6, 3, 0.5f}});
        // k % 2 picks the side and k < 2 the end: k = 0 to 3 gives (-4, -5), (4, -5), (-4, 5) and
        // (4, 5) relative to the platform's centre.
        for (int k = 0; k < 4; ++k)
            boxes.push_back({"Pillar", {k % 2 ? 4.0f : -4.0f, 1.5f, z + (k < 2 ? -5.0f : 5.0f)}, {1, 3, 1}});
        boxes.push_back({"Plateform", {0, 1, z}, {kPlatformWidth - 1, 2, kPlatformLength - 1}, false, true});
        // The last platform has no successor and so gets no bridge. The extra unit of length makes
        // a bridge overlap both floors by half a unit: the first runs from z = 11.5 to 18.5
        // between floors that end at 12 and begin at 18, so the walkable ground has no seam.
        if (p + 1 < kPlatforms)
            boxes.push_back({"Bridge", {0, -0.5f, z + kPlatformLength / 2 + kGap / 2}, {4, 1, kGap + 1}, true});
    }
    return boxes;
}

// Turns the shared box list into engine objects. It adds no bodies and no agents, which lets the
// physics level and both navigation benchmarks start from the same geometry.
void BuildLevel(Engine& engine) {
    for (const BoxSpec& box : LevelBoxes()) {
        GameObject* o = engine.CreateGameObject(box.name);
        o->transform->SetPosition(box.center);
        o->AddComponentWith<BoxCollider>([&](BoxCollider& b) {
            b.SetSize(box.size);
            b.SetTrigger(box.trigger);
        });
        if (box.walkable) o->AddComponent<NavMeshWalkable>();
        if (box.trigger) o->tag = "Plateform";
    }
}

// Where the level's movers start and how they fly: 20 enemies, 36 arrows, 25 projectiles.
struct HeavyLayout {
    struct Flight {
        Vector3 start, velocity;
    };
    // The index into these lists is also the index of the matching object in HeavyLevel and
    // RawHeavyLevel, so the order of the entries must stay the same as the order in which those
    // create their movers.
    std::vector<Vector3> enemyHomes;
    std::vector<Flight> arrows, projectiles;
    static constexpr Vector3 kArrowSize{0.08f, 0.08f, 0.8f};
    static constexpr float kArrowMass = 0.1f, kProjectileRadius = 0.2f;
    static constexpr Vector3 kHeroStart{0, 1.05f, 0};

    // The fixed seed makes separately constructed layouts equal, which is what allows the engine
    // and Bullet figures to be compared. The numbers are drawn in sequence, so adding or moving a
    // draw here shifts the values that follow it.
    HeavyLayout() {
        Random::Seed(3);
        // Enemies are dealt out to the platforms in turn: 7, 7 and 6 of them. The braced list
        // evaluates from left to right, so x is drawn before z; constructor parentheses would
        // leave that order open. Homes stay within 6 of the middle so that a circle of radius 1
        // keeps clear of the side walls at 8.
        for (int i = 0; i < 20; ++i)
            enemyHomes.push_back(
                {Random::Range(-6.0f, 6.0f), 1, PlatformZ(i % kPlatforms) + Random::Range(-9.0f, 9.0f)});
        // An arrow starts 10 behind its platform's centre and flies forward at 25 units a second
        // with a sideways drift of up to 3, so it heads for the front wall or the opening in it.
        for (int i = 0; i < 36; ++i) {
            Vector3 start(Random::Range(-6.0f, 6.0f), 1.2f, PlatformZ(i % kPlatforms) - 10);
            arrows.push_back({start, Vector3(Random::Range(-3.0f, 3.0f), 0, 25)});
        }
        // Projectiles are lobbed backwards. Under a gravity of 9.81 an upward speed of 4.9 peaks
        // after about half a second, roughly 1.2 above the start, and the projectile is back at
        // its starting height after about one second and 6 units.
        for (int i = 0; i < 25; ++i) {
            Vector3 start(Random::Range(-6.0f, 6.0f), 1.5f, PlatformZ(i % kPlatforms) + 8);
            projectiles.push_back({start, Vector3(Random::Range(-1.0f, 1.0f), 4.9f, -6)});
        }
    }

    // The game work of one step: enemies walk round their homes, the hero runs in a circle
    // (falling onto the floor), one arrow and one projectile are fired again.
    Vector3 EnemyAt(size_t i, int step) const {
        // The position depends on the step number alone, not on the previous position, so no error
        // builds up and both worlds agree. The index shifts the angle by one radian per enemy,
        // which keeps them from moving in unison; a full circle takes about 6.3 seconds.
        float t = step * kStep;
        return enemyHomes[i] + Vector3(std::sin(t + float(i)), 0, std::cos(t + float(i)));
    }
    // Returns the displacement for one step, not a position. The direction turns by one radian a
    // second at a speed of 8, so an unhindered path would be a circle of radius 8 from x = -8 to 8
    // and z = 0 to 16. That is larger than the walled platform, so the collision code has walls to
    // deal with. The downward part is a constant single step of fall; it does not grow from step
    // to step.
    static Vector3 HeroMove(int step) {
        float t = step * kStep;
        return Vector3(std::cos(t), 0, std::sin(t)) * (8 * kStep) + Vector3(0, -9.81f * kStep * kStep, 0);
    }
};

// The level as the game's own components see it. The constructor creates the geometry first, then
// the movers, and fires the arrows and projectiles last; after that Tick must run before each
// physics step. The pointers are borrowed from the engine, which has to outlive this object.
struct HeavyLevel {
    HeavyLayout layout;
    std::vector<GameObject*> enemies;
    std::vector<Rigidbody*> arrows, projectiles;
    CharacterController* hero = nullptr;

    explicit HeavyLevel(Engine& engine) {
        BuildLevel(engine);
        for (size_t i = 0; i < layout.enemyHomes.size(); ++i) {
            GameObject* e = engine.CreateGameObject("Enemy");
            e->tag = "enemy";
            e->layer = Layers::Enemy;
            e->transform->SetPosition(layout.enemyHomes[i]);
            e->AddComponent<CapsuleCollider>();
            // Kinematic bodies are placed by code and not pushed by contacts, so the enemies stay
            // on the circles that EnemyAt computes whatever hits them.
            e->AddComponentWith<Rigidbody>([](Rigidbody& rb) { rb.SetKinematic(true); });
            enemies.push_back(e);
        }
        for (size_t i = 0; i < layout.arrows.size(); ++i) {
            GameObject* a = engine.CreateGameObject("Arrow");
            a->layer = Layers::Projectile;
            a->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize(HeavyLayout::kArrowSize); });
            arrows.push_back(a->AddComponentWith<Rigidbody>([](Rigidbody& r) {
                r.SetUseGravity(false);
                r.SetMass(HeavyLayout::kArrowMass);
            }));
        }
        for (size_t i = 0; i < layout.projectiles.size(); ++i) {
            GameObject* p = engine.CreateGameObject("Projectile");
            p->layer = Layers::Projectile;
            p->AddComponentWith<SphereCollider>([](SphereCollider& s) {
                s.SetRadius(HeavyLayout::kProjectileRadius);
                // As triggers the projectiles report overlaps without being stopped, so they pass
                // through the floor and go on falling until they are launched again.
                s.SetTrigger(true);
            });
            projectiles.push_back(p->AddComponent<Rigidbody>());
        }
        GameObject* h = engine.CreateGameObject("Hero");
        h->tag = "Player";
        h->layer = Layers::Player;
        h->transform->SetPosition(HeavyLayout::kHeroStart);
        hero = h->AddComponent<CharacterController>();
        // The bodies were created without a position of their own; this first launch puts them at
        // their starts. Tick uses the same function to bring them back later.
        for (size_t i = 0; i < arrows.size(); ++i) Launch(*arrows[i], layout.arrows[i]);
        for (size_t i = 0; i < projectiles.size(); ++i) Launch(*projectiles[i], layout.projectiles[i]);
    }

    static void Launch(Rigidbody& body, const HeavyLayout::Flight& f) {
        body.transform->SetPosition(f.start);
        body.SetVelocity(f.velocity);
    }

    // Does the work the game would do before a step. The step number must not be negative, because
    // it is converted to an unsigned index below.
    void Tick(int step) {
        for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->transform->SetPosition(layout.EnemyAt(i, step));
        hero->Move(HeavyLayout::HeroMove(step));
        // One arrow and one projectile return to their starts per step, so an arrow flies for 36
        // steps and a projectile for 25 before its next launch. Step 40, for example, relaunches
        // arrow 4 and projectile 15. This keeps the load steady however long the benchmark runs.
        size_t a = size_t(step) % arrows.size(), p = size_t(step) % projectiles.size();
        Launch(*arrows[a], layout.arrows[a]);
        Launch(*projectiles[p], layout.projectiles[p]);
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
    // Both totals are read after the warm-up, so building the level and the early growth of the
    // containers do not count towards the per-step figures.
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
    // The touching pairs and the collider count are read once at the end, so they describe the
    // state after the last step and are not averages.
    state.counters["touching_pairs"] = world.GetStatistics().touchingPairs;
    state.counters["colliders"] = world.GetStatistics().colliders;
}
BENCHMARK(BM_Physics_StepHeavyLevel)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The floor for BM_Physics_StepHeavyLevel: the same level, bodies and moves in Bullet alone, set up
// as a Bullet user would. Triggers are objects without contact response whose overlaps are read
// from the pair cache, the hero is a kinematic capsule moved by one sweep a step, arrows use
// Bullet's own continuous collision, and the touching contacts are read after each step.
struct RawHeavyLevel {
    // Declaration order matters from here on. The dispatcher takes the address of the
    // configuration, and the world takes the addresses of the four objects before it, so they must
    // be constructed earlier and destroyed later than their users.
    HeavyLayout layout;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    // Bullet does not own the shapes and objects it is given, so these lists do. The objects are
    // declared after the shapes and are therefore destroyed first, while the shapes they point to
    // still exist.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> enemies, arrows, projectiles;
    btCollisionObject* hero = nullptr;
    btCapsuleShape* heroShape = nullptr;

    static btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

    template <class Shape, class... Args>
    Shape* MakeShape(Args&&... args) {
        // The list keeps the shape alive and the caller gets a plain pointer. Growth of the list
        // moves the owning pointers, not the shapes, so pointers handed out earlier stay valid.
        auto shape = std::make_unique<Shape>(std::forward<Args>(args)...);
        Shape* raw = shape.get();
        shapes.push_back(std::move(shape));
        return raw;
    }
    btRigidBody* MakeBody(btCollisionShape* shape, float mass, Vector3 at) {
        btVector3 inertia(0, 0, 0);
        // Bullet treats a mass of zero as a body that forces cannot move, and it needs no inertia.
        // The enemies are made this way and are flagged kinematic afterwards.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        // No motion state is passed, so the start transform set on the next line gives the body
        // its place and later moves write the body's transform directly. The caller still has to
        // add the body to the world.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), Bt(at));
        auto body = std::make_unique<btRigidBody>(info);
        btRigidBody* raw = body.get();
        objects.push_back(std::move(body));
        return raw;
    }

    RawHeavyLevel() {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const BoxSpec& box : LevelBoxes()) {
            auto object = std::make_unique<btCollisionObject>();
            object->setCollisionShape(MakeShape<btBoxShape>(Bt(box.size * 0.5f)));
            object->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(box.center)));
            if (box.trigger)
                object->setCollisionFlags(object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The exclusive-or removes the static group from the mask, so the level's boxes form
            // no pairs with one another. Without it adjoining walls, floors and platform triggers
            // would fill the pair cache that Step counts.
            world.addCollisionObject(object.get(), btBroadphaseProxy::StaticFilter,
                                     btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
            objects.push_back(std::move(object));
        }
        // One shape serves all 20 enemies. Bullet's capsule height is the distance between the
        // centres of its round ends, so radius 0.5 and height 1 make a capsule 2 tall, whose lower
        // end touches the floor when centred at y = 1.
        auto* capsule = MakeShape<btCapsuleShape>(0.5f, 1.0f);
        for (Vector3 home : layout.enemyHomes) {
            btRigidBody* e = MakeBody(capsule, 0, home);
            // The flag has to be set before the body is added, because addRigidBody picks the
            // collision group from it: kinematic bodies join the static group and so form no pairs
            // with the level's boxes.
            e->setCollisionFlags(e->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A body placed through its transform shows no velocity and could be put to sleep, so
            // deactivation is turned off.
            e->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(e);
            enemies.push_back(e);
        }
        auto* arrowShape = MakeShape<btBoxShape>(Bt(HeavyLayout::kArrowSize * 0.5f));
        for (size_t i = 0; i < layout.arrows.size(); ++i) {
            btRigidBody* a = MakeBody(arrowShape, HeavyLayout::kArrowMass, layout.arrows[i].start);
            // Adding a body gives it the world's gravity unless this flag is already set, so the
            // flag comes first. The zero gravity after the add makes the straight flight explicit.
            a->setFlags(a->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            world.addRigidBody(a);
            a->setGravity(btVector3(0, 0, 0));
            // Half of the arrow's 0.08 thickness is 0.04. A step that carries the arrow further
            // than that makes Bullet sweep a sphere of radius 0.04 along the path, so that a fast
            // arrow is not simply moved past a thin obstacle.
            a->setCcdMotionThreshold(HeavyLayout::kArrowSize.x * 0.5f);
            a->setCcdSweptSphereRadius(HeavyLayout::kArrowSize.x * 0.5f);
            arrows.push_back(a);
        }
        auto* ball = MakeShape<btSphereShape>(HeavyLayout::kProjectileRadius);
        for (size_t i = 0; i < layout.projectiles.size(); ++i) {
            btRigidBody* p = MakeBody(ball, 1, layout.projectiles[i].start);
            p->setCollisionFlags(p->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            world.addRigidBody(p);
            projectiles.push_back(p);
        }
        auto heroObject = std::make_unique<btCollisionObject>();
        heroShape = MakeShape<btCapsuleShape>(0.5f, 1.0f);
        heroObject->setCollisionShape(heroShape);
        heroObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(HeavyLayout::kHeroStart)));
        heroObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        heroObject->setActivationState(DISABLE_DEACTIVATION);
        // The hero has a group of his own, which lets the sweep in MoveHero leave him out.
        world.addCollisionObject(heroObject.get(), btBroadphaseProxy::CharacterFilter, btBroadphaseProxy::AllFilter);
        hero = heroObject.get();
        objects.push_back(std::move(heroObject));
        for (size_t i = 0; i < arrows.size(); ++i) Launch(*arrows[i], layout.arrows[i]);
        for (size_t i = 0; i < projectiles.size(); ++i) Launch(*projectiles[i], layout.projectiles[i]);
    }

    // Resets everything the last flight may have changed, including rotation and spin, so that
    // flights of one arrow start alike. Both transforms are written, since the interpolation one
    // would otherwise keep the old place. The forced activation wakes a body that came to rest and
    // fell asleep; without it a sleeping arrow would stay where it was put.
    static void Launch(btRigidBody& body, const HeavyLayout::Flight& f) {
        btTransform at(btQuaternion::getIdentity(), Bt(f.start));
        body.setWorldTransform(at);
        body.setInterpolationWorldTransform(at);
        body.setLinearVelocity(Bt(f.velocity));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.activate(true);
    }

    // The hero's move: one sweep along it, stopping at the first solid in the way.
    void MoveHero(Vector3 delta) {
        btTransform from = hero->getWorldTransform();
        btTransform to(from.getBasis(), from.getOrigin() + Bt(delta));
        btCollisionWorld::ClosestConvexResultCallback hit(from.getOrigin(), to.getOrigin());
        hit.m_collisionFilterGroup = btBroadphaseProxy::CharacterFilter;
        // The mask lacks the character group, so the sweep does not hit the hero's own capsule,
        // from whose position it starts.
        hit.m_collisionFilterMask = btBroadphaseProxy::StaticFilter | btBroadphaseProxy::DefaultFilter;
        world.convexSweepTest(heroShape, from, to, hit);
        // The hit fraction is the part of the move that is free. One hundredth of the move is held
        // back to keep the capsule off the surface: 0.5 becomes 0.49, and 0.005 is clamped to 0 so
        // that the hero is not pushed backwards. Without a hit the whole move is made.
        float reach = hit.hasHit() ? std::max(0.0f, hit.m_closestHitFraction - 0.01f) : 1.0f;
        hero->setWorldTransform(btTransform(from.getBasis(), from.getOrigin() + Bt(delta) * reach));
    }

    // Uses the same paths and the same launch indices as HeavyLevel::Tick. A change to one has to
    // be made in the other, or the two step times no longer measure the same work.
    void Tick(int step) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            btTransform at(btQuaternion::getIdentity(), Bt(layout.EnemyAt(i, step)));
            enemies[i]->setWorldTransform(at);
        }
        MoveHero(HeavyLayout::HeroMove(step));
        size_t a = size_t(step) % arrows.size(), p = size_t(step) % projectiles.size();
        Launch(*arrows[a], layout.arrows[a]);
        Launch(*projectiles[p], layout.projectiles[p]);
    }

    // One step and the touching pairs it left: solid contacts from the manifolds, trigger overlaps
    // from the pair cache.
    int Step() {
        // With zero substeps Bullet advances by exactly the time passed in, without collecting
        // leftover time or interpolating. One call is thus one step, as the benchmark's per-step
        // figures require.
        world.stepSimulation(kStep, 0, kStep);
        int touching = 0;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A manifold may hold several points and may outlive the contact with points that are
            // slightly apart. The first point within 0.01 counts the pair, and the break keeps
            // further points from counting it again.
            for (int j = 0; j < m->getNumContacts(); ++j)
                if (m->getContactPoint(j).getDistance() <= 0.01f) {
                    ++touching;
                    break;
                }
        }
        // The array is taken by reference, so reading it copies nothing and adds no allocation.
        // Its entries come from the broad phase and stand for overlapping bounding boxes, not for
        // exact shape contact.
        btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
            auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
            if (!a->hasContactResponse() || !b->hasContactResponse()) ++touching;
        }
        return touching;
    }

    // This runs before the members are destroyed. The objects go before the world does, so they
    // must be taken out here; otherwise the world's own destructor would reach for objects that no
    // longer exist.
    ~RawHeavyLevel() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_Physics_RawBulletHeavyLevel(benchmark::State& state) {
    RawHeavyLevel level;
    int step = 0;
    for (; step < 1000; ++step) {
        level.Tick(step);
        level.Step();
    }
    uint64_t allocations = AllocationCount();
    int touching = 0;
    for (auto _ : state) {
        level.Tick(step++);
        // Reading the contacts is part of the timed work. The assignment keeps the last step's
        // count, which is what the counter below reports.
        touching = level.Step();
    }
    state.counters["allocs_per_step"] =
        static_cast<double>(AllocationCount() - allocations) / static_cast<double>(state.iterations());
    state.counters["touching_pairs"] = touching;
}
BENCHMARK(BM_Physics_RawBulletHeavyLevel)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_Physics_OverlapAndLineOfSight(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    HeavyLevel level(engine);
    // Tick is not called here, so the enemies stay at their homes; the steps let the freshly built
    // world settle before it is queried.
    for (int step = 0; step < 50; ++step) world.PhysicsStep(kStep);
    // There are 20 enemies, so 64 places cannot fill up and cut the search short. The sphere of 15
    // around the first platform's centre takes in the seven enemies with homes there (0, 3, up to
    // 18), at most about 10.8 away, while the next platform's homes begin at z = 21.
    Collider* found[64];
    const Vector3 eye(0, 1.5f, 0);
    for (auto _ : state) {
        // The target search of one step: the enemies in range, then a line of sight to each.
        int n = Physics::OverlapSphereNonAlloc({0, 1, 0}, 15, found, LayerMask::Of(Layers::Enemy));
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(Physics::Linecast(eye, found[i]->transform->GetPosition()));
    }
}
BENCHMARK(BM_Physics_OverlapAndLineOfSight)->Unit(benchmark::kMicrosecond)->MinTime(0.3);

void BM_Navigation_BakeHeavyLevel(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    BuildLevel(engine);
    NavigationWorld& navigation = NavigationWorld::Of(engine);
    // Each iteration bakes the whole level again, and the polygon count below is the last result.
    for (auto _ : state) benchmark::DoNotOptimize(navigation.Bake({}, "benchmark"));
    state.counters["polygons"] = navigation.GetStatistics().polygons;
}
BENCHMARK(BM_Navigation_BakeHeavyLevel)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Navigation_Crowd20(benchmark::State& state) {
    PlatformLog::SetEcho(false);
    Engine engine;
    BuildLevel(engine);
    // The seed fixes both the starts and the later destinations, since they are drawn from one
    // sequence.
    Random::Seed(5);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 20; ++i) {
        GameObject* o = engine.CreateGameObject("Goblin");
        o->transform->SetPosition(
            {Random::Range(-6.0f, 6.0f), 0, PlatformZ(i % kPlatforms) + Random::Range(-9.0f, 9.0f)});
        agents.push_back(o->AddComponent<NavMeshAgent>());
    }
    NavigationWorld& navigation = NavigationWorld::Of(engine);
    navigation.Bake({}, "benchmark");
    // An agent's destination lies on the platform it started on, because both use the index modulo
    // 3. The paths therefore stay within one platform and do not depend on the bridges.
    auto sendAll = [&] {
        for (size_t i = 0; i < agents.size(); ++i)
            agents[i]->SetDestination(
                {Random::Range(-6.0f, 6.0f), 0, PlatformZ(int(i) % kPlatforms) + Random::Range(-9.0f, 9.0f)});
    };
    const float frame = 1.0f / 60;
    sendAll();
    // Two seconds of walking before the totals are read, so the first path requests and the growth
    // they cause stay out of the figures.
    for (int i = 0; i < 120; ++i) navigation.Advance(frame, frame);
    uint64_t allocations = AllocationCount();
    int frames = 0;
    for (auto _ : state) {
        // The requests fall inside the timed loop, so the mean includes their cost: 20 new
        // destinations spread over 180 frames. The count starts at zero here, so the first renewal
        // comes five seconds after the initial one.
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
