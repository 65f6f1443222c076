// The Bullet side of a PhysicsWorld: one record per collider and per body, transform syncing,
// the step, contact tracking and the character mover's sweeps. Only engine/physics includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/Bullet.h"

namespace qf::physics_internal {

// What a Bullet collision object's user index says it belongs to.
enum ObjectTag : int { kColliderTag = 1, kBodyTag = 2 };

enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Character };

// A collider's shape with the object's scale applied.
struct ShapeSize {
    ShapeKind kind = ShapeKind::Box;
    Vector3 halfExtents{0};  // box
    float radius = 0;        // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between the centres of its caps
    int axis = 1;            // capsule
    bool valid = false;
};

// Where a collider is in the world, kept up to date for the queries.
struct Placement {
    Vector3 position{0};
    Quaternion rotation = math::Identity();
    Vector3 boundsMin{0};
    Vector3 boundsMax{0};
};

// A transform's world pose as the world last saw it: comparing it tells a move made by code.
struct Pose {
    Vector3 position{0};
    Quaternion rotation{0, 0, 0, 0};
    Vector3 scale{0};
    bool operator==(const Pose&) const = default;
};
Pose PoseOf(const Transform& t);

struct BodyRecord;

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t serial = 0;  // unique per registration: pairs and events are keyed by it
    ShapeKind kind = ShapeKind::Box;
    bool trigger = false;
    bool alive = true;
    bool inWorld = false;                  // a valid shape, present in Bullet
    BodyRecord* owner = nullptr;           // the attached Rigidbody's record
    CharacterController* mover = nullptr;  // a mover that carries this collider (or is it)
    bool solidInBody = false;              // part of owner's simulated shape
    bool onBodyObject = true;              // on the same object as the owner's Rigidbody
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;             // own object: static solid, trigger or mover
    btTransform localToBody = btTransform::getIdentity();  // solids: frame within the body
    Pose lastPose;                                         // own objects: the object's pose the world last saw
    uint64_t seenVersion = ~0ull;  // the transform's pose version behind lastPose or lastRelative
    Matrix4 lastRelative{0};       // solids on a descendant of the body's object: their local pose
    Vector3 lastScale{0};
    ShapeSize size;
    Placement place;
    bool loggedInvalid = false;

    const void* OwnerId() const { return owner ? static_cast<const void*>(owner) : mover; }
    bool Moving() const { return OwnerId() != nullptr; }
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    uint64_t serial = 0;
    bool alive = true;
    bool dirty = true;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // a body without solid colliders
    std::vector<ColliderRecord*> solids;         // in registration order
    btTransform objectToBody = btTransform::getIdentity();
    Pose lastPose;
    uint64_t seenVersion = ~0ull;  // the transform's pose version behind lastPose
    bool dynamic = false;          // simulated (not kinematic, valid mass)
    bool hasSolids = false;
    bool ccd = false;  // a single convex shape, swept when it moves far in one step
    float ccdThreshold = 0;
    bool wasActive = false;
    bool inContact = false;
    btTransform preStep = btTransform::getIdentity();
    btVector3 preVelocity{0, 0, 0};
    bool loggedMass = false;
};

// One touching pair found in a step, with up to Collision::kMaxContacts points. The points live
// in the world's point sets (`set` indexes them; none for a trigger pair), so sorting the step's
// pairs moves only these few words.
struct PairEntry {
    struct Point {
        Vector3 onA{0}, onB{0};
        Vector3 normalTowardA{0};
        float distance = 0;
        float impulse = 0;
    };
    using Points = std::array<Point, Collision::kMaxContacts>;
    ColliderRecord* a = nullptr;  // the lower serial
    ColliderRecord* b = nullptr;
    uint64_t keyA = 0, keyB = 0;
    bool trigger = false;
    int count = 0;
    int set = -1;
};

// A pair that touched in the previous step.
struct PairState {
    uint64_t keyA = 0, keyB = 0;
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
};

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Registration, from the components' lifecycle calls and setters.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    // The shape, centre or scale changed: rebuilt in place, contacts kept.
    void RefreshCollider(Collider& collider);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void RefreshBody(Rigidbody& rb);

    // Frame work. SyncTransforms refreshes Bullet's bounds of moved objects unless the step that
    // follows at once will.
    void BeginFrame();
    void SyncTransforms(bool refreshBounds = true);
    void Step(float dt);
    // Called by Bullet's collision detection of each step: triggers only need to know whether they
    // overlap, so they skip Bullet's narrow phase (and its costly penetration depths).
    void DetectTriggerOverlaps();

    // Rigidbody operations on a registered body.
    btRigidBody* BodyOf(const Rigidbody& rb) const;
    void SyncBodyNow(Rigidbody& rb);

    // The character mover.
    uint32_t MoveCharacter(CharacterController& cc, Vector3 delta, bool& grounded);

    // Queries.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                 RaycastHit* hit) const;
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                      std::span<Collider*> results, std::vector<Collider*>* all) const;

    // Settings.
    Vector3 GetGravity() const { return gravity; }
    void SetGravity(Vector3 g);
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;

    // Whether Bullet should look at a pair at all (the pair rules of Physics.h).
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) const;
    // Whether a sweep of a moving shape may stop at `other`.
    bool SweepMayHit(const btCollisionObject* self, const Transform* ignoreRoot, int layer,
                     const btCollisionObject* other) const;

    PhysicsWorld::Statistics GetStatistics() const;

private:
    struct Side {
        const void* owner = nullptr;
        bool valid = false, moving = false, trigger = false, dynamic = false;
        int layer = 0;
    };
    Side Describe(const btCollisionObject* object) const;
    ColliderRecord* Resolve(const btCollisionObject* object, int childIndex) const;

    // Ownership and Bullet presence of a collider.
    BodyRecord* FindOwnerBody(const Collider& c) const;
    CharacterController* FindMover(const Collider& c) const;
    void Reassign(ColliderRecord& rec);
    void Attach(ColliderRecord& rec);
    void Detach(ColliderRecord& rec);
    void MakeOwnObject(ColliderRecord& rec);
    void BuildBody(BodyRecord& body);
    void TearDownBody(BodyRecord& body);
    void RebuildDirtyBodies();
    void ReassignSubtree(Transform& root);
    bool MeasureShape(ColliderRecord& rec);
    std::unique_ptr<btCollisionShape> MakeShape(const ShapeSize& size) const;

    // Poses.
    btTransform ColliderFrame(const ColliderRecord& rec) const;
    btTransform ColliderFrame(const ColliderRecord& rec, const Pose& pose) const;
    void Place(ColliderRecord& rec, const btTransform& frame);
    void SyncBody(BodyRecord& body, bool refreshBounds);
    void SyncOwn(ColliderRecord& rec, bool refreshBounds);
    void WriteBack(BodyRecord& body);
    void PlaceSolids(BodyRecord& body);

    // The step's parts.
    void FlushGraveyard();
    void PrepareBodies();
    void ScanContacts();
    void FinishBodies(float dt);
    void SweepFastBody(BodyRecord& body);
    void CollectBlockers();
    void DiffAndDeliver();
    void Deliver(int type, bool trigger, ColliderRecord* a, ColliderRecord* b, const PairEntry* entry);
    void DeliverTo(ColliderRecord* self, ColliderRecord* other, int type, bool trigger, const Collision* collision);
    void FillCollision(Collision& out, ColliderRecord* self, ColliderRecord* other, const PairEntry* entry,
                       bool selfIsA) const;
    Vector3 VelocityOf(const ColliderRecord& rec) const;

    // The mover's pieces.
    bool MoverSweep(ColliderRecord& rec, const btVector3& from, const btVector3& to, float& fraction,
                    btVector3& normal) const;
    bool MoverDepenetrate(ColliderRecord& rec, btVector3& position, float skin, uint32_t& flags, float cosSlope) const;

    Engine& engine;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;  // registration order
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<std::unique_ptr<ColliderRecord>> deadColliders;
    std::vector<std::unique_ptr<BodyRecord>> deadBodies;
    // Records of colliders and bodies switched off, kept for the next ones switched on (a pooled
    // arrow comes and goes many times a second).
    std::vector<std::unique_ptr<ColliderRecord>> spareColliders;
    std::vector<std::unique_ptr<BodyRecord>> spareBodies;
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    uint64_t nextSerial = 1;

    std::vector<PairEntry> current;
    std::vector<PairEntry> triggerEntries;
    // The points of this step's solid pairs, one set per pair; the sets are reused step to step.
    std::vector<PairEntry::Points> pointSets;
    size_t pointSetsUsed = 0;
    PairEntry::Points& PointsOf(const PairEntry& e) { return pointSets[size_t(e.set)]; }
    const PairEntry::Points& PointsOf(const PairEntry& e) const { return pointSets[size_t(e.set)]; }
    std::vector<PairState> previous, nextPrevious;
    struct Event {
        int type;
        bool trigger;
        ColliderRecord* a;
        ColliderRecord* b;
        int entry;
    };
    std::vector<Event> events;
    std::vector<const ColliderRecord*> blockers;  // solids a fast body's sweep may stop at
    struct Receiver {
        Component* component;
        const detail::Life* life;
    };
    std::vector<Receiver> receivers;
    bool delivering = false;

    Vector3 gravity{0, -9.81f, 0};
    std::array<uint32_t, Layers::kCount> matrix{};
    uint64_t steps = 0;
    float stepSeconds = Time::FixedDeltaTime();
};

// Bullet and the engine's maths.
inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

// Heap blocks Bullet has requested (counted by the allocator hook set up with the first world).
uint64_t LibraryAllocations();

}  // namespace qf::physics_internal
