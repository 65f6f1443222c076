// Sphere overlap and ray queries, worked out exactly against each collider's shape as last placed,
// in the order colliders entered the world.
#include <algorithm>
#include <cmath>

#include "engine/physics/internal/World.h"

namespace qf::physics_internal {

namespace {

// A shape that exactly touches the query boundary still counts.
constexpr float kTouchTolerance = 1e-4f;

Vector3 AxisOf(const Placement& p, int axis) {
    Vector3 e(0);
    e[axis] = 1;
    return p.rotation * e;
}

// Projects the point on the line and clamps to the ends. A segment of almost no length returns a,
// which avoids dividing by zero.
Vector3 ClosestOnSegment(Vector3 point, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-12f) return a;
    float t = std::clamp(glm::dot(point - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

bool SphereTouches(const ColliderRecord& rec, Vector3 c, float r) {
    const Placement& p = rec.place;
    const ShapeSize& s = rec.size;
    switch (s.kind) {
        case ShapeKind::Box: {
            Vector3 local = glm::inverse(p.rotation) * (c - p.position);
            Vector3 closest = glm::clamp(local, -s.halfExtents, s.halfExtents);
            Vector3 d = local - closest;
            float reach = r + kTouchTolerance;
            return glm::dot(d, d) <= reach * reach;
        }
        case ShapeKind::Sphere:
            return glm::length(c - p.position) <= r + s.radius + kTouchTolerance;
        case ShapeKind::Capsule:
        case ShapeKind::Character: {
            Vector3 a = AxisOf(p, s.axis) * s.halfSegment;
            Vector3 q = ClosestOnSegment(c, p.position - a, p.position + a);
            return glm::length(c - q) <= r + s.radius + kTouchTolerance;
        }
    }
    return false;
}

// Entry distance of a ray from outside a sphere; false when it misses or starts inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 center, float radius, float& t) {
    // Solves the quadratic for a unit d, so its leading factor is 1 and t is a distance. From
    // (-5,0,0) along +x to a unit sphere at the origin, b is -5, c is 24 and disc is 1, giving t =
    // 4.
    Vector3 m = o - center;
    float b = glm::dot(m, d);
    float c = glm::dot(m, m) - radius * radius;
    if (c < 0) return false;
    float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    // A sphere behind the origin gives a negative t and counts as a miss.
    return t >= 0;
}

// Clips the ray against the three pairs of faces in the box's own frame; the latest entry must not
// come after the earliest exit. t and normal are written only on a hit.
bool RayBox(const Placement& p, Vector3 half, Vector3 o, Vector3 d, float& t, Vector3& normal) {
    Quaternion inv = glm::inverse(p.rotation);
    Vector3 lo = inv * (o - p.position), ld = inv * d;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int hitAxis = -1;
    float hitSign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these faces never crosses them, so it misses if it starts outside them
        // and is otherwise unrestricted on this axis.
        if (std::abs(ld[i]) < 1e-9f) {
            if (std::abs(lo[i]) > half[i]) return false;
            continue;
        }
        float t1 = (-half[i] - lo[i]) / ld[i], t2 = (half[i] - lo[i]) / ld[i];
        // The face entered first looks back at the ray. With half extent 1, a start at -3 and
        // direction +1, t1 is 2 and t2 is 4, so the normal is -1 on this axis; travelling the
        // other way swaps the two and flips the sign.
        float sign = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        // On an exact tie, as on an edge, the earlier axis keeps the normal.
        if (t1 > tmin) {
            tmin = t1;
            hitAxis = i;
            hitSign = sign;
        }
        tmax = std::min(tmax, t2);
        if (tmax < tmin) return false;
    }
    if (hitAxis < 0 || tmin < 0) return false;  // starts inside (or the box is behind)
    Vector3 n(0);
    n[hitAxis] = hitSign;
    normal = p.rotation * n;
    t = tmin;
    return true;
}

// Takes the nearest entry among the two end spheres and the cylinder between them. Starting inside
// is a miss, as for the other shapes, and must be ruled out first because the later tests look at
// each part alone.
bool RayCapsule(const Placement& p, const ShapeSize& s, Vector3 o, Vector3 d, float& t, Vector3& normal) {
    Vector3 axis = AxisOf(p, s.axis) * s.halfSegment;
    Vector3 a = p.position - axis, b = p.position + axis;
    float r = s.radius;
    if (glm::length(o - ClosestOnSegment(o, a, b)) < r) return false;
    float best = std::numeric_limits<float>::infinity();
    float tc;
    if (RaySphere(o, d, a, r, tc)) best = std::min(best, tc);
    if (RaySphere(o, d, b, r, tc)) best = std::min(best, tc);
    Vector3 ba = b - a, oa = o - a;
    float baba = glm::dot(ba, ba);
    if (baba > 1e-12f) {
        float bard = glm::dot(ba, d), baoa = glm::dot(ba, oa), rdoa = glm::dot(d, oa), oaoa = glm::dot(oa, oa);
        // Quadratic for the infinite cylinder, scaled by baba to avoid normalizing the axis. qa
        // drops to zero when the ray runs along the axis, where only the end spheres can be hit.
        float qa = baba - bard * bard;
        float qb = baba * rdoa - baoa * bard;
        float qc = baba * oaoa - baoa * baoa - r * r * baba;
        float h = qb * qb - qa * qc;
        if (qa > 1e-9f && h >= 0) {
            float tb = (-qb - std::sqrt(h)) / qa;
            // y is the hit's position along the axis times its length, so 0 to baba lies between
            // the end centres. For a segment from (0,-1,0) to (0,1,0) with radius 0.5 and a ray
            // from (-3,0,0) along +x, tb is 2.5 and y is 2 out of 4, so the hit counts.
            float y = baoa + tb * bard;
            if (tb >= 0 && y > 0 && y < baba) best = std::min(best, tb);
        }
    }
    if (!std::isfinite(best)) return false;
    t = best;
    Vector3 hit = o + d * t;
    // The nearest axis point gives the right normal for both the round ends and the side.
    normal = math::Normalized(hit - ClosestOnSegment(hit, a, b));
    return true;
}

bool RayHits(const ColliderRecord& rec, Vector3 o, Vector3 d, float& t, Vector3& normal) {
    const Placement& p = rec.place;
    switch (rec.size.kind) {
        case ShapeKind::Box:
            return RayBox(p, rec.size.halfExtents, o, d, t, normal);
        case ShapeKind::Sphere:
            if (!RaySphere(o, d, p.position, rec.size.radius, t)) return false;
            normal = math::Normalized(o + d * t - p.position);
            return true;
        case ShapeKind::Capsule:
        case ShapeKind::Character:
            return RayCapsule(p, rec.size, o, d, t, normal);
    }
    return false;
}

// A quick test of the ray segment against the placement's bounds.
bool RayMeetsBounds(const Placement& p, Vector3 o, Vector3 d, float maxDistance) {
    // Starting the range at 0 lets a ray that begins inside the bounds pass, leaving the decision
    // to the exact test.
    float tmin = 0, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(d[i]) < 1e-9f) {
            if (o[i] < p.boundsMin[i] - kTouchTolerance || o[i] > p.boundsMax[i] + kTouchTolerance) return false;
            continue;
        }
        float t1 = (p.boundsMin[i] - o[i]) / d[i], t2 = (p.boundsMax[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmax < tmin - kTouchTolerance) return false;
    }
    return true;
}

// Filters both kinds of query before a record's placement is used. Only Ignore drops triggers;
// other settings let them through.
bool Passes(const ColliderRecord& rec, LayerMask mask, QueryTriggerInteraction triggers) {
    if (!rec.alive || !rec.inWorld) return false;
    if (rec.trigger && triggers == QueryTriggerInteraction::Ignore) return false;
    return mask.Contains(rec.collider->gameObject->layer);
}

}  // namespace

int World::OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                         std::span<Collider*> results, std::vector<Collider*>* all) const {
    if (!(radius >= 0) || !std::isfinite(radius)) return 0;
    Vector3 lo = center - Vector3(radius + kTouchTolerance), hi = center + Vector3(radius + kTouchTolerance);
    size_t written = 0;
    for (const auto& rp : colliders) {
        const ColliderRecord& rec = *rp;
        if (!Passes(rec, mask, triggers)) continue;
        const Placement& p = rec.place;
        if (glm::any(glm::lessThan(p.boundsMax, lo)) || glm::any(glm::greaterThan(p.boundsMin, hi))) continue;
        if (!SphereTouches(rec, center, radius)) continue;
        if (all)
            all->push_back(rec.collider);
        else if (written < results.size())
            results[written++] = rec.collider;
    }
    return all ? static_cast<int>(all->size()) : static_cast<int>(written);
}

// Finds the nearest hit within maxDistance. The direction may have any usable length, as it is
// normalized first, so distances are in world units. On a miss `hit` is left as it was.
bool World::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers, RaycastHit* hit) const {
    float length = glm::length(direction);
    if (!(length > 1e-9f) || !(maxDistance >= 0)) return false;
    Vector3 d = direction / length;
    float best = maxDistance;
    const ColliderRecord* found = nullptr;
    Vector3 bestNormal(0);
    // The bounds test gets a large finite range for an unlimited ray, while best stays infinite.
    float reach = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    for (const auto& rp : colliders) {
        const ColliderRecord& rec = *rp;
        if (!Passes(rec, mask, triggers) || !RayMeetsBounds(rec.place, origin, d, reach)) continue;
        float t;
        Vector3 n;
        // A first hit exactly at maxDistance is accepted, but later ones must be strictly nearer.
        // With a limit of 5 and two colliders both hit at 5, the one earlier in the list is kept.
        if (!RayHits(rec, origin, d, t, n) || t > best || (found && t >= best)) continue;
        best = t;
        found = &rec;
        bestNormal = n;
    }
    if (!found) return false;
    if (hit) {
        hit->collider = found->collider;
        hit->rigidbody = found->owner ? found->owner->rb : nullptr;
        hit->transform = found->collider->transform;
        hit->distance = best;
        hit->point = origin + d * best;
        hit->normal = bestNormal;
    }
    return true;
}

}  // namespace qf::physics_internal
