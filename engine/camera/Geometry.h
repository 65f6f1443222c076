// World-space shapes the cameras test against: axis-aligned boxes (renderer bounds), planes
// (the six frustum sides) and rays (a screen point cast into the scene).
#pragma once

#include <array>

#include "engine/core/Aabb.h"
#include "engine/core/Math.h"

namespace qf {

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
