// The Bullet world behind a PhysicsWorld: registration of colliders and bodies, shapes, transform
// syncing in both directions and the step itself. Contacts, queries and the mover have their own
// files.
#include "engine/physics/internal/World.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/internal/Overlap.h"

namespace qf::physics_internal {

namespace {

// Counts calls to Bullet's allocator across the whole process, so several worlds share the figure
// and frees do not lower it. Relaxed ordering is enough because no other data is published through
// it.
std::atomic<uint64_t> libraryAllocations{0};

void* CountingAlloc(size_t size) {
    libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}
void CountingFree(void* block) {
    std::free(block);
}

// The function-local static runs the lambda once, however many worlds are made. The World
// constructor calls this before it creates any Bullet object, so the allocations of that setup are
// counted too.
void InstallAllocatorHook() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountingAlloc, CountingFree);
        return true;
    }();
    (void)installed;
}

// Rejects pairs before Bullet makes them; layers are checked later, per step, so a layer change
// takes effect without re-adding anything.
struct PairFilter final : btOverlapFilterCallback {
    const World* world;
    explicit PairFilter(const World* w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return world->PairAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                  static_cast<const btCollisionObject*>(p1->m_clientObject), false);
    }
};

class Dispatcher final : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, const World* w) : btCollisionDispatcher(config), world(w) {}
    // Trigger pairs are left to World::DetectTriggerOverlaps.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Runs per step for the pairs the broadphase kept. Bullet's own test also drops pairs in
        // which both objects are asleep. Passing true adds the layer matrix, which PairFilter
        // leaves out.
        return a->hasContactResponse() && b->hasContactResponse() && btCollisionDispatcher::needsCollision(a, b) &&
               world->PairAllowed(a, b, true);
    }

private:
    const World* world;
};

// Room for a busy level's contacts from the start, so no step has to grow the solver's pools.
class Solver final : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        m_tmpSolverBodyPool.reserve(256);
        m_tmpSolverContactConstraintPool.reserve(512);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
        m_orderTmpConstraintPool.reserve(512);
        m_orderFrictionConstraintPool.reserve(1024);
    }
};

class DynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    DynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
                  World* w)
        : btDiscreteDynamicsWorld(d, b, s, c), world(w) {}
    void performDiscreteCollisionDetection() override {
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
        // Runs inside stepSimulation, once Bullet has refreshed bounds and contacts but before it
        // solves and integrates. Triggers are therefore tested at the poses the step started from,
        // not at those it ends with.
        world->DetectTriggerOverlaps();
    }

private:
    World* world;
};

// Bullet damps by (1 - d)^dt per step; drag slows by 1 / (1 + drag * dt) per step.
float DampingFor(float drag, float dt) {
    // Written as a negated test so that a NaN drag also gives no damping.
    if (!(drag > 0)) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 2 and dt 0.5 the wanted factor is
    // 0.5, so d = 1 - 0.5^2 = 0.75, and Bullet's 0.25^0.5 gives the 0.5 back.
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt), 0.0f, 1.0f);
}

std::string Text(Vector3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%g, %g, %g)", v.x, v.y, v.z);
    return text;
}

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The pose of `child` relative to `ancestor`, from local poses only.
Matrix4 RelativeMatrix(const Transform* child, const Transform* ancestor) {
    Matrix4 m(1);
    // Climbs from the child and stops before the ancestor, multiplying each parent's matrix on the
    // left. Moving the ancestor leaves the result unchanged, so SyncBody can tell a re-posed part
    // from a moved body. If both are the same transform the result is the identity.
    for (const Transform* t = child; t && t != ancestor; t = t->GetParent()) {
        Matrix4 local = glm::translate(Matrix4(1), t->GetLocalPosition()) * glm::mat4_cast(t->GetLocalRotation()) *
                        glm::scale(Matrix4(1), t->GetLocalScale());
        m = local * m;
    }
    return m;
}

btTransform ObjectFrame(const Pose& pose) {
    return btTransform(ToBt(pose.rotation), ToBt(pose.position));
}

}  // namespace

Pose PoseOf(const Transform& t) {
    return {t.GetPosition(), t.GetRotation(), t.GetLossyScale()};
}

uint64_t LibraryAllocations() {
    return libraryAllocations.load(std::memory_order_relaxed);
}

// ---- construction ------------------------------------------------------------------------------

World::World(Engine& e) : engine(e) {
    InstallAllocatorHook();
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    // Pairs of each moved proxy found as it moves: a crowd that mostly stands costs only its
    // movers, where a search over both whole trees each step grew with the crowd twice over.
    broadphase->m_deferedcollide = false;
    broadphase->m_prediction = 2;  // fast bodies' tree nodes stretch along their motion
    solver = std::make_unique<Solver>();
    dynamics =
        std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), configuration.get(), this);
    filter = std::make_unique<PairFilter>(this);
    dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
    dynamics->setGravity(ToBt(gravity));
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->getSolverInfo().m_numIterations = 6;  // enough for the few resting stacks a level has
    matrix.fill(0xFFFFFFFFu);
    colliders.reserve(256);
    bodies.reserve(128);
    deadColliders.reserve(64);
    deadBodies.reserve(64);
    spareColliders.reserve(64);
    spareBodies.reserve(64);
    current.reserve(256);
    pointSets.reserve(256);
    triggerEntries.reserve(128);
    blockers.reserve(256);
    previous.reserve(256);
    nextPrevious.reserve(256);
    events.reserve(512);
    receivers.reserve(32);
}

// Colliders go first because Detach reaches into the owner's solids list, so the body records must
// still exist. The components can outlive the world, so their record pointers are cleared to keep
// them from pointing at freed records.
World::~World() {
    for (auto& rec : colliders) {
        Detach(*rec);
        rec->collider->record = nullptr;
    }
    for (auto& b : bodies) {
        TearDownBody(*b);
        b->rb->record = nullptr;
    }
    // The retired shapes can go now that the bodies using them are torn down. The Bullet world is
    // then destroyed explicitly, while the dispatcher, broadphase and solver it points at still
    // exist.
    retiredShapes.clear();
    dynamics.reset();
}

// ---- settings ----------------------------------------------------------------------------------

void World::SetGravity(Vector3 g) {
    gravity = g;
    dynamics->setGravity(ToBt(g));
}

void World::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) {
        PlatformLog::Error("Physics: layer collision " + std::to_string(a) + " / " + std::to_string(b) +
                           " names no layer (0 to 31)");
        return;
    }
    auto set = [&](int x, int y) {
        if (collide)
            matrix[size_t(x)] |= 1u << y;
        else
            matrix[size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
}

bool World::LayersCollide(int a, int b) const {
    // A layer outside the matrix collides with everything, which also keeps the index and the
    // shift in range.
    if (a < 0 || b < 0 || a >= Layers::kCount || b >= Layers::kCount) return true;
    return (matrix[size_t(a)] >> b) & 1u;
}

PhysicsWorld::Statistics World::GetStatistics() const {
    PhysicsWorld::Statistics s;
    s.steps = steps;
    s.bodies = static_cast<int>(bodies.size());
    s.colliders = static_cast<int>(colliders.size());
    s.touchingPairs = static_cast<int>(previous.size());
    s.libraryAllocations = LibraryAllocations();
    return s;
}

// ---- pair rules --------------------------------------------------------------------------------

World::Side World::Describe(const btCollisionObject* object) const {
    Side s;
    if (!object) return s;
    // The user index says which record type the user pointer holds, so it must be tested before
    // the cast. An object with neither tag keeps the default Side.
    if (object->getUserIndex() == kColliderTag) {
        auto* rec = static_cast<const ColliderRecord*>(object->getUserPointer());
        s.valid = rec->alive && rec->inWorld;
        s.owner = rec->OwnerId();
        s.moving = s.owner != nullptr;
        s.trigger = rec->trigger;
        s.layer = rec->collider->gameObject->layer;
    } else if (object->getUserIndex() == kBodyTag) {
        auto* b = static_cast<const BodyRecord*>(object->getUserPointer());
        // A body without solids still has a placeholder sphere in Bullet. Calling it invalid here
        // keeps that sphere out of pairs and sweeps.
        s.valid = b->alive && b->hasSolids;
        s.owner = b;
        s.moving = true;
        s.dynamic = b->dynamic;
        s.layer = b->rb->gameObject->layer;
    }
    return s;
}

// Shared by the broadphase filter and the dispatcher, which differ in checkLayers. The owner test
// needs a non-null owner, otherwise two static colliders would count as parts of one body.
bool World::PairAllowed(const btCollisionObject* a, const btCollisionObject* b, bool checkLayers) const {
    Side sa = Describe(a), sb = Describe(b);
    if (!sa.valid || !sb.valid) return false;
    if (sa.owner && sa.owner == sb.owner) return false;
    if (!sa.moving && !sb.moving) return false;
    // Two solids need at least one simulated body between them, so a kinematic body against a wall
    // makes no pair. If either side is a trigger the pair stands, since overlaps matter there
    // without any response.
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    return !checkLayers || LayersCollide(sa.layer, sb.layer);
}

// Unlike PairAllowed, this lets a kinematic or static object block whatever is being swept. The
// layer comes from the caller, not from self, and self may be null because Describe accepts that;
// other must not be null.
bool World::SweepMayHit(const btCollisionObject* self, const Transform* ignoreRoot, int layer,
                        const btCollisionObject* other) const {
    if (other == self || !other->hasContactResponse()) return false;
    Side so = Describe(other);
    if (!so.valid) return false;
    Side ss = Describe(self);
    if (ss.owner && ss.owner == so.owner) return false;
    if (ignoreRoot) {
        const Transform* t = nullptr;
        if (other->getUserIndex() == kColliderTag)
            t = static_cast<const ColliderRecord*>(other->getUserPointer())->collider->transform;
        else
            t = static_cast<const BodyRecord*>(other->getUserPointer())->rb->transform;
        if (t->IsChildOf(*ignoreRoot)) return false;
    }
    return LayersCollide(layer, so.layer);
}

// Turns a Bullet object and child index back into the collider that was hit. Returns null for an
// untagged object, or for a body with several solids when the index is out of range.
ColliderRecord* World::Resolve(const btCollisionObject* object, int childIndex) const {
    if (object->getUserIndex() == kColliderTag) return static_cast<ColliderRecord*>(object->getUserPointer());
    if (object->getUserIndex() != kBodyTag) return nullptr;
    auto* b = static_cast<BodyRecord*>(object->getUserPointer());
    // A lone solid is used as the body's shape directly, with no compound around it, so the child
    // index carries no meaning here.
    if (b->solids.size() == 1) return b->solids[0];
    if (childIndex >= 0 && size_t(childIndex) < b->solids.size()) return b->solids[size_t(childIndex)];
    return nullptr;
}

// ---- ownership ---------------------------------------------------------------------------------

BodyRecord* World::FindOwnerBody(const Collider& c) const {
    for (const Transform* t = c.transform; t; t = t->GetParent())
        for (auto& comp : t->gameObject->Components())
            if (auto* rb = TypeCast<Rigidbody>(comp.get()))
                if (rb->record && rb->record->alive) return rb->record;
    return nullptr;
}

CharacterController* World::FindMover(const Collider& c) const {
    if (auto* self = TypeCast<const CharacterController>(&c)) return const_cast<CharacterController*>(self);
    for (const Transform* t = c.transform; t; t = t->GetParent())
        for (auto& comp : t->gameObject->Components())
            if (auto* cc = TypeCast<CharacterController>(comp.get()))
                if (cc->record && cc->record->alive) return cc;
    return nullptr;
}

// Leaves the collider alone when neither owner nor mover changed, so walking a large subtree does
// not recreate objects needlessly. Callers must follow up with RebuildDirtyBodies, since Detach
// and Attach merely mark bodies dirty.
void World::Reassign(ColliderRecord& rec) {
    BodyRecord* owner = FindOwnerBody(*rec.collider);
    CharacterController* mover = FindMover(*rec.collider);
    if (owner == rec.owner && mover == rec.mover) return;
    // Must run before the owner is replaced: Detach takes the collider out of the old owner's
    // solids and marks that body dirty.
    Detach(rec);
    rec.owner = owner;
    rec.mover = mover;
    Attach(rec);
}

void World::ReassignSubtree(Transform& root) {
    for (auto& comp : root.gameObject->Components())
        if (auto* c = TypeCast<Collider>(comp.get()))
            if (c->record) Reassign(*c->record);
    for (Transform* child : root.Children()) ReassignSubtree(*child);
}

// ---- shapes ------------------------------------------------------------------------------------

bool World::MeasureShape(ColliderRecord& rec) {
    Collider& c = *rec.collider;
    Vector3 scale = c.transform->GetLossyScale();
    Vector3 s = glm::abs(scale);
    // Keeps the signed scale for later comparison, while the sizes below use its absolute value. A
    // box of size (1, 2, 1) under scale (2, -1, 1) gets half extents (1, 1, 0.5).
    rec.lastScale = scale;
    ShapeSize size;
    size.kind = rec.kind;
    std::string problem;
    switch (rec.kind) {
        case ShapeKind::Box: {
            Vector3 authored = static_cast<BoxCollider&>(c).GetSize();
            size.halfExtents = authored * s * 0.5f;
            size.valid = Finite(size.halfExtents) && glm::all(glm::greaterThan(size.halfExtents, Vector3(0)));
            if (!size.valid) problem = "BoxCollider on '" + c.gameObject->name + "' has size " + Text(authored);
            break;
        }
        case ShapeKind::Sphere: {
            float r = static_cast<SphereCollider&>(c).GetRadius();
            // A sphere cannot be stretched, so the largest axis scale wins: radius 0.5 under scale
            // (1, 3, 2) becomes 1.5.
            size.radius = r * std::max({s.x, s.y, s.z});
            size.valid = std::isfinite(size.radius) && size.radius > 0;
            if (!size.valid) problem = "SphereCollider on '" + c.gameObject->name + "' has radius " + std::to_string(r);
            break;
        }
        case ShapeKind::Capsule: {
            auto& cap = static_cast<CapsuleCollider&>(c);
            size.axis = std::clamp(cap.GetDirection(), 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != size.axis) across = std::max(across, s[i]);
            // The radius follows the larger scale of the two axes across the capsule; the height
            // below follows the scale along its axis.
            size.radius = cap.GetRadius() * across;
            float half = cap.GetHeight() * s[size.axis] * 0.5f;
            // Height counts the round caps. Radius 0.5 and height 2 give half 1 and a half segment
            // of 0.5. A height of 0.6 gives half 0.3, which clamps to 0 and leaves a sphere of
            // radius 0.5, taller than asked.
            size.halfSegment = std::max(0.0f, half - size.radius);
            size.valid = std::isfinite(size.radius) && std::isfinite(half) && size.radius > 0 && half > 0;
            if (!size.valid)
                problem = "CapsuleCollider on '" + c.gameObject->name + "' has radius " +
                          std::to_string(cap.GetRadius()) + " and height " + std::to_string(cap.GetHeight());
            break;
        }
        case ShapeKind::Character: {
            auto& cc = static_cast<CharacterController&>(c);
            size.axis = 1;
            // A controller's capsule stands along y, so x and z decide its width. ColliderFrame
            // drops the rotation to match.
            size.radius = cc.GetRadius() * std::max(s.x, s.z);
            float half = cc.GetHeight() * s.y * 0.5f;
            size.halfSegment = std::max(0.0f, half - size.radius);
            size.valid = std::isfinite(size.radius) && std::isfinite(half) && size.radius > 0 && half > 0;
            if (!size.valid)
                problem = "CharacterController on '" + c.gameObject->name + "' has radius " +
                          std::to_string(cc.GetRadius()) + " and height " + std::to_string(cc.GetHeight());
            break;
        }
    }
    rec.size = size;
    // Attach measures again on each refresh, so the flag limits the log to one message per invalid
    // spell. A valid size arms it again.
    if (size.valid) {
        rec.loggedInvalid = false;
    } else if (!rec.loggedInvalid) {
        rec.loggedInvalid = true;
        PlatformLog::Error("Physics: " + problem + " (scale " + Text(scale) +
                           "): it takes no part in physics until its size is above 0");
    }
    return size.valid;
}

std::unique_ptr<btCollisionShape> World::MakeShape(const ShapeSize& size) const {
    switch (size.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(size.halfExtents));
            float smallest = std::min({size.halfExtents.x, size.halfExtents.y, size.halfExtents.z});
            box->setMargin(std::min(0.01f, smallest * 0.25f));  // small: edges stay sharp for the mover
            return box;
        }
        case ShapeKind::Sphere:
            return std::make_unique<btSphereShape>(size.radius);
        case ShapeKind::Capsule:
            if (size.axis == 0) return std::make_unique<btCapsuleShapeX>(size.radius, size.halfSegment * 2);
            if (size.axis == 2) return std::make_unique<btCapsuleShapeZ>(size.radius, size.halfSegment * 2);
            return std::make_unique<btCapsuleShape>(size.radius, size.halfSegment * 2);
        case ShapeKind::Character:
            return std::make_unique<btCapsuleShape>(size.radius, size.halfSegment * 2);
    }
    return nullptr;
}

// ---- registration ------------------------------------------------------------------------------

namespace {
// A fresh record, from the spares when there is one.
template <class Record>
std::unique_ptr<Record> Recycled(std::vector<std::unique_ptr<Record>>& spares) {
    if (spares.empty()) return std::make_unique<Record>();
    std::unique_ptr<Record> rec = std::move(spares.back());
    spares.pop_back();
    return rec;
}
}  // namespace

void World::AddCollider(Collider& c) {
    if (c.record) return;
    auto rec = Recycled(spareColliders);
    rec->collider = &c;
    rec->serial = nextSerial++;
    if (TypeCast<BoxCollider>(&c))
        rec->kind = ShapeKind::Box;
    else if (TypeCast<SphereCollider>(&c))
        rec->kind = ShapeKind::Sphere;
    else if (TypeCast<CapsuleCollider>(&c))
        rec->kind = ShapeKind::Capsule;
    else
        rec->kind = ShapeKind::Character;
    rec->trigger = rec->kind != ShapeKind::Character && c.IsTrigger();
    c.record = rec.get();
    rec->owner = FindOwnerBody(c);
    rec->mover = FindMover(c);
    ColliderRecord& r = *rec;
    colliders.push_back(std::move(rec));
    Attach(r);
    if (r.kind == ShapeKind::Character) ReassignSubtree(*c.transform);
    RebuildDirtyBodies();
}

void World::RemoveCollider(Collider& c) {
    ColliderRecord* rec = c.record;
    if (!rec) return;
    Detach(*rec);
    // The record is marked dead and kept in deadColliders instead of being freed, because pairs
    // from the last step still point at it. FlushGraveyard drops those pairs first.
    rec->alive = false;
    c.record = nullptr;
    auto it = std::find_if(colliders.begin(), colliders.end(), [&](auto& p) { return p.get() == rec; });
    deadColliders.push_back(std::move(*it));
    colliders.erase(it);
    // c.record is already null, so FindMover passes over this controller and the colliders below
    // it find the next one up, or none.
    if (rec->kind == ShapeKind::Character) ReassignSubtree(*c.transform);
    RebuildDirtyBodies();
}

void World::RefreshCollider(Collider& c) {
    ColliderRecord* rec = c.record;
    if (!rec) return;
    if (rec->kind != ShapeKind::Character && rec->trigger != c.IsTrigger()) {
        // A solid becoming a trigger is a new collider as far as contacts go.
        RemoveCollider(c);
        AddCollider(c);
        return;
    }
    // Rebuilds the shape but keeps the record and its serial, so pairs that refer to this collider
    // still match afterwards.
    Detach(*rec);
    Attach(*rec);
    RebuildDirtyBodies();
}

void World::AddBody(Rigidbody& rb) {
    if (rb.record) return;
    auto b = Recycled(spareBodies);
    // The solids list keeps its room through recycling; a new record gets room for a compound
    // body's few now, so a record freed by one kind serves another without growing in play.
    if (b->solids.capacity() == 0) b->solids.reserve(8);
    b->rb = &rb;
    b->serial = nextSerial++;
    rb.record = b.get();
    bodies.push_back(std::move(b));
    ReassignSubtree(*rb.transform);
    RebuildDirtyBodies();
}

void World::RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.record;
    if (!b) return;
    // Marked dead before the colliders are reassigned, so none of them picks this body again. The
    // body is torn down before RebuildDirtyBodies, which frees the shapes it was using.
    b->alive = false;
    rb.record = nullptr;
    for (auto& rec : colliders)
        if (rec->owner == b) Reassign(*rec);
    TearDownBody(*b);
    auto it = std::find_if(bodies.begin(), bodies.end(), [&](auto& p) { return p.get() == b; });
    deadBodies.push_back(std::move(*it));
    bodies.erase(it);
    RebuildDirtyBodies();
}

void World::RefreshBody(Rigidbody& rb) {
    if (!rb.record) return;
    rb.record->dirty = true;
    RebuildDirtyBodies();
}

// A solid with an owner becomes part of that body's shape. Triggers, controllers and colliders
// without a body get a collision object of their own. With an invalid size the collider stays
// registered but is not in the world.
void World::Attach(ColliderRecord& rec) {
    rec.inWorld = false;
    if (!MeasureShape(rec)) return;
    rec.shape = MakeShape(rec.size);
    if (!rec.trigger && rec.kind != ShapeKind::Character && rec.owner) {
        auto& solids = rec.owner->solids;
        // Keeps solids in registration order however often parts leave and return: serial 4 goes
        // between 2 and 5. BuildBody adds compound children in this order, and Resolve uses the
        // child index to look them up.
        auto at = std::find_if(solids.begin(), solids.end(), [&](ColliderRecord* s) { return s->serial > rec.serial; });
        solids.insert(at, &rec);
        rec.owner->dirty = true;
        rec.solidInBody = true;
        rec.inWorld = true;
        return;
    }
    MakeOwnObject(rec);
}

// Undoes either way of attaching, and does little more than clear inWorld if the collider is
// already detached. After removing a solid, the caller has to get the owner rebuilt or torn down
// before retired shapes are freed.
void World::Detach(ColliderRecord& rec) {
    if (rec.solidInBody) {
        std::erase(rec.owner->solids, &rec);
        rec.owner->dirty = true;
        rec.solidInBody = false;
        retiredShapes.push_back(std::move(rec.shape));  // the body still points at it until rebuilt
    } else if (rec.object) {
        dynamics->removeCollisionObject(rec.object.get());
        rec.object.reset();
        rec.shape.reset();
    }
    rec.inWorld = false;
}

void World::MakeOwnObject(ColliderRecord& rec) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(rec.shape.get());
    object->setUserPointer(&rec);
    object->setUserIndex(kColliderTag);
    int flags = object->getCollisionFlags();
    if (rec.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (rec.Moving()) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        object->setActivationState(ISLAND_SLEEPING);  // Bullet then leaves its bounds alone
    }
    object->setCollisionFlags(flags);
    rec.lastPose = PoseOf(*rec.collider->transform);
    rec.seenVersion = rec.collider->transform->PoseVersion();
    btTransform frame = ColliderFrame(rec, rec.lastPose);
    object->setWorldTransform(frame);
    object->setInterpolationWorldTransform(frame);
    rec.object = std::move(object);
    rec.inWorld = true;
    dynamics->addCollisionObject(rec.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    Place(rec, frame);
}

// Bullet holds raw pointers, so the body leaves the simulation first and its shapes are freed
// last. Calling it again on a torn down body does nothing.
void World::TearDownBody(BodyRecord& b) {
    if (b.body) dynamics->removeRigidBody(b.body.get());
    b.body.reset();
    b.compound.reset();
    b.placeholder.reset();
}

void World::RebuildDirtyBodies() {
    for (auto& b : bodies) {
        if (!b->dirty || !b->alive) continue;
        // An object being switched off loses its colliders one by one and then its body: only
        // take the old body out of the simulation, it is not needed again.
        if (b->rb->gameObject->ActiveInHierarchy())
            BuildBody(*b);
        else
            TearDownBody(*b);
    }
    retiredShapes.clear();
}

void World::BuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    Transform& t = *rb.transform;
    btVector3 linear = ToBt(rb.pendingVelocity);
    btVector3 angular = ToBt(glm::radians(rb.pendingAngularVelocity));
    if (b.body) {
        linear = b.body->getLinearVelocity();
        angular = b.body->getAngularVelocity();
        TearDownBody(b);
    }
    rb.pendingVelocity = Vector3(0);
    rb.pendingAngularVelocity = Vector3(0);

    Pose pose = PoseOf(t);
    btTransform frame = ObjectFrame(pose);
    btTransform inverse = frame.inverse();
    b.hasSolids = !b.solids.empty();
    btCollisionShape* shape = nullptr;
    b.ccd = false;
    b.objectToBody = btTransform::getIdentity();
    if (b.solids.size() == 1) {
        ColliderRecord& s = *b.solids[0];
        b.objectToBody = inverse * ColliderFrame(s);
        s.localToBody = btTransform::getIdentity();
        shape = s.shape.get();
        b.ccd = true;
        const ShapeSize& z = s.size;
        b.ccdThreshold =
            0.5f *
            (z.kind == ShapeKind::Box ? std::min({z.halfExtents.x, z.halfExtents.y, z.halfExtents.z}) : z.radius);
    } else if (!b.solids.empty()) {
        b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.solids.size()));
        for (ColliderRecord* s : b.solids) {
            s->localToBody = inverse * ColliderFrame(*s);
            b.compound->addChildShape(s->localToBody, s->shape.get());
        }
        shape = b.compound.get();
    } else {
        b.placeholder = std::make_unique<btSphereShape>(0.05f);
        shape = b.placeholder.get();
    }
    for (ColliderRecord* s : b.solids) {
        s->onBodyObject = s->collider->gameObject == rb.gameObject;
        s->lastRelative = s->onBodyObject ? Matrix4(0) : RelativeMatrix(s->collider->transform, &t);
        s->seenVersion = s->collider->transform->PoseVersion();
    }

    bool validMass = std::isfinite(rb.mass) && rb.mass > 0;
    b.dynamic = !rb.isKinematic && validMass;
    if (!rb.isKinematic && !validMass) {
        if (!b.loggedMass)
            PlatformLog::Error("Physics: Rigidbody on '" + rb.gameObject->name + "' has mass " +
                               std::to_string(rb.mass) + ": it is treated as static until its mass is above 0");
        b.loggedMass = true;
    } else {
        b.loggedMass = false;
    }
    btScalar mass = b.dynamic ? rb.mass : 0;
    btVector3 inertia(0, 0, 0);
    if (b.dynamic) {
        if (b.hasSolids)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = frame * b.objectToBody;
    info.m_linearDamping = DampingFor(rb.drag, stepSeconds);
    info.m_angularDamping = DampingFor(rb.angularDrag, stepSeconds);
    info.m_friction = 0.6f;
    info.m_restitution = 0;
    info.m_linearSleepingThreshold = 0.1f;
    info.m_angularSleepingThreshold = 0.1f;
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserPointer(&b);
    body.setUserIndex(kBodyTag);
    if (!b.dynamic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
    }
    uint32_t k = rb.constraints;
    using C = RigidbodyConstraints;
    body.setLinearFactor(
        btVector3(k & C::FreezePositionX ? 0 : 1, k & C::FreezePositionY ? 0 : 1, k & C::FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & C::FreezeRotationX ? 0 : 1, k & C::FreezeRotationY ? 0 : 1, k & C::FreezeRotationZ ? 0 : 1));
    // No gyroscopic term: spinning pieces tumble less convincingly but cost less, and nothing in
    // the game spins long enough to tell.
    body.setFlags(body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    if (!rb.useGravity) body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    dynamics->addRigidBody(&body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    body.setGravity(rb.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    if (b.dynamic) {
        body.setLinearVelocity(linear * body.getLinearFactor());
        body.setAngularVelocity(angular * body.getAngularFactor());
        if (rb.pendingForce != Vector3(0)) body.applyCentralForce(ToBt(rb.pendingForce));
    }
    rb.pendingForce = Vector3(0);
    b.lastPose = pose;
    b.seenVersion = t.PoseVersion();
    b.dirty = false;
    PlaceSolids(b);
}

// ---- poses -------------------------------------------------------------------------------------

btTransform World::ColliderFrame(const ColliderRecord& rec) const {
    return ColliderFrame(rec, PoseOf(*rec.collider->transform));
}

btTransform World::ColliderFrame(const ColliderRecord& rec, const Pose& pose) const {
    // The centre is scaled, then rotated, then moved. At position (5, 0, 0) with scale 2 and no
    // rotation, a centre of (0, 1, 0) lands at (5, 2, 0).
    Vector3 p = pose.position + pose.rotation * (pose.scale * rec.collider->GetCenter());
    // Controllers stay upright whatever the rotation of their object, although their centre offset
    // still turns with it.
    Quaternion q = rec.kind == ShapeKind::Character ? math::Identity() : pose.rotation;
    return btTransform(ToBt(q), ToBt(p));
}

void World::Place(ColliderRecord& rec, const btTransform& frame) {
    Placement& p = rec.place;
    p.position = FromBt(frame.getOrigin());
    p.rotation = FromBt(frame.getRotation());
    const ShapeSize& s = rec.size;
    Vector3 extent(0);
    glm::mat3 r = glm::mat3_cast(p.rotation);
    switch (s.kind) {
        case ShapeKind::Box:
            for (int i = 0; i < 3; ++i)
                extent[i] = std::abs(r[0][i]) * s.halfExtents.x + std::abs(r[1][i]) * s.halfExtents.y +
                            std::abs(r[2][i]) * s.halfExtents.z;
            break;
        case ShapeKind::Sphere:
            extent = Vector3(s.radius);
            break;
        case ShapeKind::Capsule:
        case ShapeKind::Character:
            extent = glm::abs(r[s.axis] * s.halfSegment) + Vector3(s.radius);
            break;
    }
    p.boundsMin = p.position - extent;
    p.boundsMax = p.position + extent;
}

void World::PlaceSolids(BodyRecord& b) {
    if (!b.body) return;
    const btTransform& w = b.body->getWorldTransform();
    for (ColliderRecord* s : b.solids) Place(*s, w * s->localToBody);
}

void World::SyncOwn(ColliderRecord& rec, bool refreshBounds) {
    if (!rec.object) return;
    const Transform& t = *rec.collider->transform;
    const uint64_t version = t.PoseVersion();
    if (version == rec.seenVersion) return;  // not moved since the world last looked
    rec.seenVersion = version;
    Pose pose = PoseOf(t);
    if (pose == rec.lastPose) return;
    if (pose.scale != rec.lastScale) {
        Detach(rec);
        Attach(rec);
        return;
    }
    rec.lastPose = pose;
    btTransform frame = ColliderFrame(rec, pose);
    rec.object->setWorldTransform(frame);
    if (rec.Moving()) rec.object->setInterpolationWorldTransform(frame);
    // Bullet refreshes the bounds of moving objects at the start of each step, never of static ones.
    if (refreshBounds || !rec.Moving()) dynamics->updateSingleAabb(rec.object.get());
    Place(rec, frame);
}

void World::SyncBody(BodyRecord& b, bool refreshBounds) {
    if (!b.body || !b.alive) return;
    Transform& t = *b.rb->transform;
    // Only the body's object and its parts on descendants can have moved it.
    const uint64_t version = t.PoseVersion();
    bool touched = version != b.seenVersion;
    for (ColliderRecord* s : b.solids)
        if (!s->onBodyObject && s->collider->transform->PoseVersion() != s->seenVersion) touched = true;
    if (!touched) return;
    Pose pose = PoseOf(t);
    bool moved = pose != b.lastPose;
    for (ColliderRecord* s : b.solids) {
        if (s->onBodyObject ? (moved && pose.scale != s->lastScale)
                            : RelativeMatrix(s->collider->transform, &t) != s->lastRelative) {
            b.dirty = true;  // a resized or re-posed part: rebuilt with the others
            return;
        }
        if (!s->onBodyObject) s->seenVersion = s->collider->transform->PoseVersion();
    }
    b.seenVersion = version;
    if (!moved) return;
    btTransform world = ObjectFrame(pose) * b.objectToBody;
    btRigidBody& body = *b.body;
    body.setWorldTransform(world);
    if (b.dynamic) {
        body.setInterpolationWorldTransform(world);
        body.activate(true);
    }
    // A kinematic body keeps its interpolation pose, so the step derives its velocity from the move.
    if (refreshBounds) dynamics->updateSingleAabb(&body);
    b.lastPose = pose;
    PlaceSolids(b);
}

void World::WriteBack(BodyRecord& b) {
    Transform& t = *b.rb->transform;
    btTransform frame = b.body->getWorldTransform() * b.objectToBody.inverse();
    t.SetPositionAndRotation(FromBt(frame.getOrigin()), FromBt(frame.getRotation()));
    b.lastPose = PoseOf(t);
    b.seenVersion = t.PoseVersion();
    PlaceSolids(b);
}

btRigidBody* World::BodyOf(const Rigidbody& rb) const {
    return rb.record ? rb.record->body.get() : nullptr;
}

void World::SyncBodyNow(Rigidbody& rb) {
    if (!rb.record) return;
    SyncBody(*rb.record, true);
    RebuildDirtyBodies();
}

// Passing false suits a call just before the step, where Bullet refreshes the bounds of moving
// objects itself. Otherwise bounds are updated here, so that they match the new poses without a
// step.
void World::SyncTransforms(bool refreshBounds) {
    for (auto& b : bodies) SyncBody(*b, refreshBounds);
    for (auto& rec : colliders) SyncOwn(*rec, refreshBounds);
    RebuildDirtyBodies();
}

// ---- the step ----------------------------------------------------------------------------------

void World::BeginFrame() {
    FlushGraveyard();
    SyncTransforms();
}

void World::FlushGraveyard() {
    std::erase_if(previous, [](const PairState& p) { return !p.a->alive || !p.b->alive; });
    // Nothing points at the dead records any more: they go back to the spares as new ones,
    // keeping the room their lists have grown.
    for (auto& rec : deadColliders) {
        *rec = ColliderRecord{};
        spareColliders.push_back(std::move(rec));
    }
    for (auto& b : deadBodies) {
        std::vector<ColliderRecord*> solids = std::move(b->solids);
        solids.clear();
        *b = BodyRecord{};
        b->solids = std::move(solids);
        spareBodies.push_back(std::move(b));
    }
    deadColliders.clear();
    deadBodies.clear();
}

void World::Step(float dt) {
    // Set first because the rebuilds during this step turn drag into damping with it, and
    // SweepFastBody uses it to measure how far a blocker moves.
    stepSeconds = dt;
    ++steps;
    FlushGraveyard();
    SyncTransforms(false);
    PrepareBodies();
    // Zero substeps tells Bullet to take one step of exactly dt, without saving up time or
    // interpolating poses.
    dynamics->stepSimulation(dt, 0, dt);
    ScanContacts();
    FinishBodies(dt);
    // Triggers and controllers owned by a body were placed before the step. WriteBack may have
    // moved their object since, so they are brought along here.
    for (auto& rec : colliders)
        if (rec->object && rec->owner) SyncOwn(*rec, false);
    RebuildDirtyBodies();
    DiffAndDeliver();
}

// preStep is stored for simulated bodies that are awake and is stale for the rest, so wasActive
// must be checked before it is used.
void World::PrepareBodies() {
    for (auto& b : bodies) {
        b->wasActive = false;
        b->preVelocity = btVector3(0, 0, 0);
        if (!b->body || !b->dynamic) continue;
        b->wasActive = b->body->isActive();
        if (!b->wasActive) continue;
        b->preStep = b->body->getWorldTransform();
        b->preVelocity = b->body->getLinearVelocity();
    }
}

void World::CollectBlockers() {
    blockers.clear();
    for (auto& rec : colliders) {
        if (!rec->inWorld || rec->trigger) continue;
        // Controllers and colliders without a body count as still, as do the solids of a body that
        // is not simulated. The list holds raw pointers and is gathered afresh in each step.
        bool still = rec->solidInBody ? !rec->owner->dynamic : true;
        if (still) blockers.push_back(rec.get());
    }
}

void World::FinishBodies(float dt) {
    CollectBlockers();
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        if (!b.body || !b.dynamic) continue;
        btRigidBody& body = *b.body;
        bool active = body.isActive();
        // A body that fell asleep during this step still gets its last pose written, as does one
        // that was woken by it; one that slept throughout is skipped.
        if (!active && !b.wasActive) continue;
        if (active && b.wasActive && b.rb->useGravity && !b.inContact) {
            // Bullet's step moves a falling body by (v + g dt) dt; the true parabola moves it by
            // v dt + g dt^2 / 2. Correcting free flight keeps thrown projectiles on their arcs.
            btTransform w = body.getWorldTransform();
            // From rest with gravity -10 and dt 0.1, Bullet moves the body by -0.1 and the true
            // arc by -0.05; taking off -10 * 0.005 restores the difference. The linear factor
            // keeps frozen axes from drifting.
            w.setOrigin(w.getOrigin() - body.getGravity() * (0.5f * dt * dt) * body.getLinearFactor());
            body.setWorldTransform(w);
            body.setInterpolationWorldTransform(w);
        }
        // Comes after the free-flight correction and before WriteBack, so the sweep tests the
        // corrected end pose and the transform receives the stopped one.
        if (b.ccd && b.wasActive) SweepFastBody(b);
        WriteBack(b);
    }
}

// Other simulated bodies are met by the step itself; walls and kinematic bodies are what a fast
// body must not pass through. Only those whose bounds meet the swept box are swept against.
void World::SweepFastBody(BodyRecord& b) {
    btRigidBody& body = *b.body;
    btTransform to = body.getWorldTransform();
    btVector3 from = b.preStep.getOrigin();
    btVector3 motion = to.getOrigin() - from;
    if (motion.length2() <= b.ccdThreshold * b.ccdThreshold) return;
    const ColliderRecord& self = *b.solids[0];
    Vector3 reach = self.place.boundsMax - self.place.position;
    Vector3 lo = glm::min(FromBt(from), FromBt(to.getOrigin())) - reach;
    Vector3 hi = glm::max(FromBt(from), FromBt(to.getOrigin())) + reach;
    const btTransform start(to.getBasis(), from);
    const auto* shape = static_cast<const btConvexShape*>(body.getCollisionShape());
    const int layer = b.rb->gameObject->layer;
    const float radius = glm::length(reach);  // a sphere around the body's shape
    float first = 1;
    bool hit = false;
    float blockerDrift = 0;  // how far the blocker met first moves in a step
    for (const ColliderRecord* r : blockers) {
        if (glm::any(glm::lessThan(r->place.boundsMax, lo)) || glm::any(glm::greaterThan(r->place.boundsMin, hi)))
            continue;
        if (!SweptSphereMayTouch(*r, FromBt(from), FromBt(to.getOrigin()), radius)) continue;
        const btCollisionObject* object = r->object ? r->object.get() : r->owner->body.get();
        if (!object || !SweepMayHit(&body, nullptr, layer, object)) continue;
        btTransform where = r->object ? object->getWorldTransform() : object->getWorldTransform() * r->localToBody;
        // A straight cast: the body does not turn during the sweep.
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(shape, static_cast<const btConvexShape*>(r->shape.get()), &simplex);
        btConvexCast::CastResult result;
        if (!cast.calcTimeOfImpact(start, to, where, where, result)) continue;
        // Surfaces the body moves away from do not stop it.
        if (result.m_fraction < 0 || result.m_fraction >= first || result.m_normal.dot(motion) >= 0) continue;
        first = result.m_fraction;
        hit = true;
        const btRigidBody* mover = r->object ? nullptr : r->owner->body.get();
        blockerDrift = mover ? mover->getLinearVelocity().length() * stepSeconds : 0;
    }
    if (!hit) return;
    // Stop just inside the surface with the velocity unchanged: the next step makes the contact (a
    // box meets a box only once they overlap), so its notification carries the arrival velocity.
    // A moving blocker (an enemy walking on as a kinematic body) may draw away by its own step
    // before then, so the body stops that much deeper, and still touches it.
    constexpr float kOverlap = 0.005f;
    float length = motion.length();
    float t = std::min(1.0f, first + (kOverlap + blockerDrift) / length);
    btTransform stopped(to.getBasis(), from + motion * t);
    body.setWorldTransform(stopped);
    body.setInterpolationWorldTransform(stopped);
}

}  // namespace qf::physics_internal
