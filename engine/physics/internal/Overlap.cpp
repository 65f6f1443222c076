// Exact overlap tests between placed shapes: separating axes for two boxes, closest points for
// everything involving a sphere or a capsule (a capsule is a segment with a radius).
#include "engine/physics/internal/Overlap.h"

#include <algorithm>
#include <cmath>

namespace qf::physics_internal {

namespace {

// A line from a to b with a radius around it. A capsule has its ends apart, a sphere has a equal
// to b, and the path of a moving sphere takes the same form, so one distance test serves them all.
struct Segment {
    Vector3 a, b;
    float radius;
};

// Callers handle boxes first, so only round shapes belong here. A sphere gets two identical ends,
// which ShapesOverlap later detects with an exact compare.
Segment SegmentOf(const ColliderRecord& r) {
    const Placement& p = r.place;
    if (r.size.kind == ShapeKind::Sphere) return {p.position, p.position, r.size.radius};
    Vector3 e(0);
    e[r.size.axis] = r.size.halfSegment;
    Vector3 d = p.rotation * e;
    return {p.position - d, p.position + d, r.size.radius};
}

// Squared distance between two segments (closest points of segments, clamped).
float SegmentSegment2(const Segment& s, const Segment& t) {
    // u and v are positions along s and t, from 0 to 1. A segment shorter than about 1e-6 counts
    // as a point, which keeps its squared length out of the divisions below.
    Vector3 d1 = s.b - s.a, d2 = t.b - t.a, r = s.a - t.a;
    float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float u = 0, v = 0;
    if (a < 1e-12f && e < 1e-12f) {
        // two points
    } else if (a < 1e-12f) {
        v = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = glm::dot(d1, r);
        if (e < 1e-12f) {
            u = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = glm::dot(d1, d2), denom = a * e - b * b;
            // Parallel segments bring denom near zero, so u starts at 0 and the clamps below
            // settle the rest. For s from (0,0,0) to (2,0,0) and t from (5,1,0) to (3,1,0), v
            // comes out as 2.5 and is clamped to 1, then u is 1.5, clamped to 1: squared distance
            // 2.
            u = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            v = (b * u + f) / e;
            // Clamping v moves the point on t, so u must be solved again for that end.
            if (v < 0) {
                v = 0;
                u = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (v > 1) {
                v = 1;
                u = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    Vector3 diff = (s.a + d1 * u) - (t.a + d2 * v);
    return glm::dot(diff, diff);
}

// Squared distance from a point to a box given in its own frame.
float PointBox2(Vector3 local, Vector3 half) {
    Vector3 d = local - glm::clamp(local, -half, half);
    return glm::dot(d, d);
}

// The distance from a segment to a box is convex along the segment: a ternary search finds it.
float SegmentBox2(const Segment& s, const Placement& box, Vector3 half) {
    Quaternion inv = glm::inverse(box.rotation);
    Vector3 a = inv * (s.a - box.position), b = inv * (s.b - box.position);
    float lo = 0, hi = 1;
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (PointBox2(a + (b - a) * m1, half) <= PointBox2(a + (b - a) * m2, half))
            hi = m2;
        else
            lo = m1;
    }
    float best = PointBox2(a + (b - a) * ((lo + hi) * 0.5f), half);
    return std::min({best, PointBox2(a, half), PointBox2(b, half)});
}

bool CentreInside(const Placement& inner, const Placement& outer, Vector3 outerHalf) {
    Vector3 local = glm::inverse(outer.rotation) * (inner.position - outer.position);
    return glm::all(glm::lessThanEqual(glm::abs(local), outerHalf));
}

bool BoxBox(const Placement& pa, Vector3 ha, const Placement& pb, Vector3 hb, float slop) {
    // A small box inside a trigger volume, the common case, needs no axes.
    if (CentreInside(pa, pb, hb) || CentreInside(pb, pa, ha)) return true;
    glm::mat3 A = glm::mat3_cast(pa.rotation), B = glm::mat3_cast(pb.rotation);
    Vector3 t = pb.position - pa.position;
    // True when the boxes' projections on the axis are more than slop apart. For aligned boxes of
    // half extent 1 with centres 2.05 apart along x and a slop of 0.1, 2.05 is not above 2.1, so x
    // does not separate them.
    auto separated = [&](Vector3 axis) {
        float len = glm::length(axis);
        // Parallel edges have a cross product near zero, which gives no direction to test; the
        // face axes cover that case.
        if (len < 1e-6f) return false;
        axis /= len;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += ha[i] * std::abs(glm::dot(A[i], axis));
            rb += hb[i] * std::abs(glm::dot(B[i], axis));
        }
        return std::abs(glm::dot(t, axis)) > ra + rb + slop;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(A[i]) || separated(B[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(A[i], B[j]))) return false;
    return true;
}

}  // namespace

bool ShapesOverlap(const ColliderRecord& a, const ColliderRecord& b, float slop) {
    // Bounds more than slop apart on one world axis rule out contact before the costlier tests.
    if (glm::any(glm::lessThan(a.place.boundsMax + slop, b.place.boundsMin)) ||
        glm::any(glm::lessThan(b.place.boundsMax + slop, a.place.boundsMin)))
        return false;
    bool boxA = a.size.kind == ShapeKind::Box, boxB = b.size.kind == ShapeKind::Box;
    if (boxA && boxB) return BoxBox(a.place, a.size.halfExtents, b.place, b.size.halfExtents, slop);
    if (boxA || boxB) {
        const ColliderRecord& box = boxA ? a : b;
        Segment s = SegmentOf(boxA ? b : a);
        float reach2 = (s.radius + slop) * (s.radius + slop);
        Quaternion inv = glm::inverse(box.place.rotation);
        Vector3 end = inv * (s.a - box.place.position);
        // Most shapes in a trigger volume have an end well inside it.
        if (PointBox2(end, box.size.halfExtents) <= reach2) return true;
        // Equal ends mean the point test above was already the complete answer.
        if (s.a == s.b) return false;
        return SegmentBox2(s, box.place, box.size.halfExtents) <= reach2;
    }
    Segment s = SegmentOf(a), t = SegmentOf(b);
    float reach = s.radius + t.radius + slop;
    return SegmentSegment2(s, t) <= reach * reach;
}

// Treats the whole path as a capsule and tests it against the shape where it is placed now. The
// start point is tried first against a box, since a hit there avoids the search.
bool SweptSphereMayTouch(const ColliderRecord& shape, Vector3 from, Vector3 to, float radius) {
    Segment path{from, to, radius};
    if (shape.size.kind == ShapeKind::Box) {
        if (PointBox2(glm::inverse(shape.place.rotation) * (from - shape.place.position), shape.size.halfExtents) <=
            radius * radius)
            return true;
        return SegmentBox2(path, shape.place, shape.size.halfExtents) <= radius * radius;
    }
    Segment s = SegmentOf(shape);
    float reach = radius + s.radius;
    return SegmentSegment2(path, s) <= reach * reach;
}

}  // namespace qf::physics_internal
