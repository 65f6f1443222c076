// Box arithmetic.
#include "engine/core/Aabb.h"

namespace qf {

bool Aabb::Contains(Vector3 p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

void Aabb::Encapsulate(Vector3 p) {
    *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p));
}

void Aabb::Encapsulate(const Aabb& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Aabb::Intersects(const Aabb& other) const {
    Vector3 d = glm::abs(center - other.center);
    Vector3 reach = extents + other.extents;
    return d.x <= reach.x && d.y <= reach.y && d.z <= reach.z;
}

Aabb Aabb::Transformed(const Matrix4& m) const {
    // The new half sizes are the absolute matrix applied to the old ones (Arvo's method).
    Vector3 c = Vector3(m * Vector4(center, 1));
    glm::mat3 a(m);
    Vector3 e{0};
    for (int col = 0; col < 3; ++col) e += glm::abs(a[col]) * extents[col];
    return {c, e};
}

}  // namespace qf
