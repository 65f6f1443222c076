// World-space shapes the cameras test against: axis-aligned boxes (renderer bounds), planes
// (the six frustum sides) and rays (a screen point cast into the scene).
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace qf {

// An axis-aligned box given by its centre and half sizes (renderer and mesh bounds). Physics
// reports its colliders' boxes by corners; cameras test either kind.
struct Aabb {
    Vector3 center{0};
    Vector3 extents{0};

    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    static Aabb FromMinMax(Vector3 min, Vector3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    bool Contains(Vector3 p) const;
    // Grows the box to take in the point or the other box.
    void Encapsulate(Vector3 p);
    void Encapsulate(const Aabb& other);
    bool Intersects(const Aabb& other) const;
    // The smallest axis-aligned box around this box moved by the matrix (rotation, scale, shear).
    Aabb Transformed(const Matrix4& m) const;
};

// The points p with Dot(normal, p) + distance == 0; positive distances lie on the normal's side.
struct Plane {
    Vector3 normal{0, 1, 0};
    float distance = 0;

    float SignedDistance(Vector3 p) const { return glm::dot(normal, p) + distance; }
};

// Planes facing into the view volume, in the order left, right, bottom, top, near, far.
using FrustumPlanes = std::array<Plane, 6>;

// True when the box lies at least partly on the inner side of every plane.
bool TestPlanesAABB(const FrustumPlanes& planes, const Aabb& bounds);

struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};  // unit length

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace qf
