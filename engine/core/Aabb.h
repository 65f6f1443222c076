// Axis-aligned boxes in world or local space, shared by every service that measures things:
// renderer and mesh bounds, collider bounds, the cameras' visibility tests.
#pragma once

#include "engine/core/Math.h"

namespace qf {

// An axis-aligned box given by its centre and half sizes: renderer, mesh and collider bounds.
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

}  // namespace qf
