// Exact overlap tests between placed collider shapes (boxes, spheres, capsules), for trigger
// volumes, which only need to know whether two shapes touch.
#pragma once

#include "engine/physics/internal/World.h"

namespace qf::physics_internal {

// Whether the two placed shapes overlap or lie within `slop` of each other.
bool ShapesOverlap(const ColliderRecord& a, const ColliderRecord& b, float slop);
// Whether a sphere of `radius` moving from `from` to `to` may touch the placed shape.
bool SweptSphereMayTouch(const ColliderRecord& shape, Vector3 from, Vector3 to, float radius);

}  // namespace qf::physics_internal
