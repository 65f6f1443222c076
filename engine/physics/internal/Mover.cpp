// The character mover: collide-and-slide on Bullet convex sweeps of the mover's capsule, with a
// final push out of anything it still overlaps.
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/internal/World.h"

namespace qf::physics_internal {

namespace {

constexpr int kMaxSlides = 6;
constexpr int kMaxPlanes = 6;
constexpr int kMaxPushes = 4;

struct MoverSweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    const World* world;
    const btCollisionObject* self;
    const Transform* root;
    int layer;
    btVector3 motion;
    MoverSweepCallback(const World* w, const btCollisionObject* s, const Transform* r, int l, const btVector3& from,
                       const btVector3& to)
        : ClosestConvexResultCallback(from, to), world(w), self(s), root(r), layer(l), motion(to - from) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               world->SweepMayHit(self, root, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0) return m_closestHitFraction;  // moving away from that surface
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

struct MoverContactCallback final : btCollisionWorld::ContactResultCallback {
    const World* world;
    const btCollisionObject* self;
    const Transform* root;
    int layer;
    float deepest;  // only points closer than this count
    btVector3 normal{0, 0, 0};
    bool found = false;
    MoverContactCallback(const World* w, const btCollisionObject* s, const Transform* r, int l, float within)
        : world(w), self(s), root(r), layer(l), deepest(within) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               world->SweepMayHit(self, root, layer, static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        float d = cp.getDistance();
        if (d >= deepest) return 0;
        deepest = d;
        // The normal points from the second object towards the first.
        normal = w0->getCollisionObject() == self ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        found = true;
        return 0;
    }
};

uint32_t Classify(const btVector3& n, float cosSlope) {
    if (n.y() > cosSlope) return CollisionFlags::Below;
    if (n.y() < -cosSlope) return CollisionFlags::Above;
    return CollisionFlags::Sides;
}

// The part of `v` that goes into none of the planes: along one plane, along the crease of two, or
// nothing in a corner of three.
btVector3 ClipToPlanes(const btVector3& v, const btVector3* planes, int count) {
    auto clear = [&](const btVector3& c, int skipA, int skipB) {
        for (int k = 0; k < count; ++k)
            if (k != skipA && k != skipB && c.dot(planes[k]) < -1e-5f) return false;
        return true;
    };
    if (clear(v, -1, -1)) return v;
    for (int i = 0; i < count; ++i) {
        float into = v.dot(planes[i]);
        if (into >= 0) continue;
        btVector3 c = v - planes[i] * into;
        if (clear(c, i, -1)) return c;
    }
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j) {
            btVector3 crease = planes[i].cross(planes[j]);
            if (crease.length2() < 1e-10f) continue;
            crease.normalize();
            btVector3 c = crease * crease.dot(v);
            if (clear(c, i, j)) return c;
        }
    return btVector3(0, 0, 0);
}

// The rest of a move that met ground within the slope limit: its sideways part follows the
// ground's incline, keeping its horizontal length, and a downward part ends on the ground. The
// hero's move is a run plus a constant downward pull; projecting that pull onto a slope as well
// would eat most of the run (a quarter at 10 degrees, all of it near the limit).
btVector3 AlongGround(const btVector3& v, const btVector3& ground) {
    btVector3 along(v.x(), std::max(0.0f, v.y()), v.z());
    return along - btVector3(0, 1, 0) * (along.dot(ground) / ground.y());
}

}  // namespace

bool World::MoverSweep(ColliderRecord& rec, const btVector3& from, const btVector3& to, float& fraction,
                       btVector3& normal) const {
    MoverSweepCallback cb(this, rec.object.get(), rec.collider->transform, rec.collider->gameObject->layer, from, to);
    btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
    dynamics->convexSweepTest(static_cast<const btConvexShape*>(rec.shape.get()), start, end, cb);
    if (!cb.hasHit()) return false;
    fraction = cb.m_closestHitFraction;
    normal = cb.m_hitNormalWorld.length2() > 0 ? cb.m_hitNormalWorld.normalized() : btVector3(0, 1, 0);
    return true;
}

bool World::MoverDepenetrate(ColliderRecord& rec, btVector3& position, float skin, uint32_t& flags,
                             float cosSlope) const {
    bool moved = false;
    for (int i = 0; i < kMaxPushes; ++i) {
        rec.object->setWorldTransform(btTransform(btQuaternion::getIdentity(), position));
        MoverContactCallback cb(this, rec.object.get(), rec.collider->transform, rec.collider->gameObject->layer,
                                skin * 0.5f);
        dynamics->contactTest(rec.object.get(), cb);
        if (!cb.found) break;
        btVector3 n = cb.normal.length2() > 0 ? cb.normal.normalized() : btVector3(0, 1, 0);
        position += n * (skin - cb.deepest);
        flags |= Classify(n, cosSlope);
        moved = true;
    }
    return moved;
}

uint32_t World::MoveCharacter(CharacterController& cc, Vector3 delta, bool& grounded) {
    ColliderRecord* rec = cc.record;
    if (!rec) return CollisionFlags::None;
    Transform& t = *cc.transform;
    if (!rec->inWorld || !rec->object) {
        t.SetPosition(t.GetPosition() + delta);  // a mover of no size collides with nothing
        return CollisionFlags::None;
    }
    SyncOwn(*rec, true);
    if (!rec->object) return CollisionFlags::None;
    if (glm::length(delta) < cc.GetMinMoveDistance()) return CollisionFlags::None;

    const float skin = std::max(1e-3f, cc.GetSkinWidth());
    const float cosSlope = std::cos(glm::radians(std::clamp(cc.GetSlopeLimit(), 0.0f, 90.0f)));
    const btVector3 start = rec->object->getWorldTransform().getOrigin();
    const btVector3 wanted = ToBt(delta);
    btVector3 position = start;
    btVector3 remaining = wanted;
    btVector3 planes[kMaxPlanes];
    int planeCount = 0;
    // What no slide may turn back against: the request, or once on ground its sideways part.
    btVector3 goal = wanted;
    uint32_t flags = CollisionFlags::None;

    // Sweeps start a skin away from every surface, where their normals are reliable.
    MoverDepenetrate(*rec, position, skin, flags, cosSlope);
    for (int slide = 0; slide < kMaxSlides; ++slide) {
        float length = remaining.length();
        if (length < 1e-6f) break;
        btVector3 dir = remaining / length;
        // The sweep reaches a skin further, so a move never ends closer than that to a surface.
        float reach = length + skin;
        float fraction;
        btVector3 n;
        if (!MoverSweep(*rec, position, position + dir * reach, fraction, n)) {
            position += remaining;
            break;
        }
        float approach = std::max(1e-4f, -dir.dot(n));
        // Stop a skin short of the surface, measured along its normal.
        float travel = fraction * reach - skin / approach;
        if (travel >= length) {
            position += remaining;  // the surface stays more than a skin away
            break;
        }
        travel = std::max(0.0f, travel);
        position += dir * travel;
        flags |= Classify(n, cosSlope);
        btVector3 plane = n;
        btVector3 rest = dir * (length - travel);
        if (n.y() > cosSlope) {
            rest = AlongGround(rest, n);
            btVector3 sideways(wanted.x(), 0, wanted.z());
            if (sideways.length2() > 1e-12f) goal = sideways;
        } else if (n.y() > 0) {  // too steep to climb: it acts as a wall
            btVector3 flat(n.x(), 0, n.z());
            if (flat.length2() > 1e-8f) plane = flat.normalized();
        }
        bool known = false;
        for (int k = 0; k < planeCount; ++k)
            if (planes[k].dot(plane) > 0.9999f) known = true;
        if (!known && planeCount < kMaxPlanes) planes[planeCount++] = plane;
        btVector3 next = ClipToPlanes(rest, planes, planeCount);
        if (next.dot(goal) <= 1e-9f) break;  // the slide would turn back against the request
        remaining = next;
    }
    MoverDepenetrate(*rec, position, skin, flags, cosSlope);

    btTransform frame(btQuaternion::getIdentity(), position);
    rec->object->setWorldTransform(frame);
    rec->object->setInterpolationWorldTransform(frame);
    dynamics->updateSingleAabb(rec->object.get());
    Place(*rec, frame);
    Vector3 moved = FromBt(position - start);
    t.SetPosition(t.GetPosition() + moved);
    rec->lastPose = PoseOf(t);
    rec->seenVersion = t.PoseVersion();
    grounded = (flags & CollisionFlags::Below) != 0;
    return flags;
}

}  // namespace qf::physics_internal
