// Box, plane and ray arithmetic behind the cameras' visibility tests.
#include "engine/camera/Geometry.h"

#include <cmath>

namespace qf {

bool TestPlanesAABB(const FrustumPlanes& planes, const Aabb& bounds) {
    for (const Plane& p : planes) {
        // The box corner farthest along the normal decides: if even it is outside, all are.
        float reach = glm::dot(glm::abs(p.normal), bounds.extents);
        if (p.SignedDistance(bounds.center) + reach < 0) return false;
    }
    return true;
}

}  // namespace qf
