// Transform: world poses composed from the local poses up the parent chain, cached until a local
// pose or a parent changes.
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qf {

Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.localRotation),
      localScale(other.localScale) {}  // stale: the copy's world pose is worked out when read

// Several changes in a row count each time on this object, but its descendants count only the
// first until somebody reads their pose, because the walk stops at a stale object.
void Transform::Moved() {
    ++poseVersion;
    if (stale) return;
    stale = true;
    for (Transform* c : children) c->Moved();
}

// Recursion runs up the parent chain through LocalToWorld and ends at the first ancestor whose
// cache is still valid.
void Transform::Refresh() const {
    // Read right to left: a point is scaled first, then rotated, then moved.
    Matrix4 local =
        glm::translate(Matrix4(1), localPosition) * glm::mat4_cast(localRotation) * glm::scale(Matrix4(1), localScale);
    if (parent) {
        // This call must come first: it refreshes a stale parent, so the parent's rotation and
        // scale can be read straight from its fields below.
        world = parent->LocalToWorld() * local;
        worldRotation = parent->worldRotation * localRotation;
        worldScale = parent->worldScale * localScale;
    } else {
        world = local;
        worldRotation = localRotation;
        worldScale = localScale;
    }
    stale = false;
}

Matrix4 Transform::LocalToWorld() const {
    if (stale) Refresh();
    return world;
}

// The inverse is worked out on every call, not cached, so keep the result when converting many
// points.
Matrix4 Transform::WorldToLocal() const {
    return glm::inverse(LocalToWorld());
}

Vector3 Transform::GetPosition() const {
    // Only the parent's matrix is needed, so this read neither uses nor refreshes the object's own
    // cached pose.
    return parent ? Vector3(parent->LocalToWorld() * Vector4(localPosition, 1)) : localPosition;
}

void Transform::SetPosition(Vector3 p) {
    // Under an unrotated, unscaled parent at (10, 0, 0), the world point (12, 0, 0) is stored as
    // local (2, 0, 0).
    localPosition = parent ? Vector3(parent->WorldToLocal() * Vector4(p, 1)) : p;
    Moved();
}

Quaternion Transform::GetRotation() const {
    if (stale) Refresh();
    return worldRotation;
}

void Transform::SetRotation(Quaternion q) {
    q = glm::normalize(q);
    // World rotation is parent times local, so the local part is the parent's inverse times the
    // wanted one. Normalizing again removes rounding error from the product.
    localRotation = parent ? glm::normalize(glm::inverse(parent->GetRotation()) * q) : q;
    Moved();
}

Vector3 Transform::GetLossyScale() const {
    if (stale) Refresh();
    return worldScale;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vector3 point, Vector3 up) {
    Vector3 d = point - GetPosition();
    // A point at the object's own position gives no direction, so the rotation is kept.
    if (glm::length(d) > math::kEpsilon) SetRotation(math::LookRotation(d, up));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion r = math::Euler(eulerDegrees);
    // The side of the product picks the axes: a turn multiplied on the left goes about the world
    // axes, on the right about the object's own.
    if (worldSpace)
        SetRotation(r * GetRotation());
    else
        SetLocalRotation(localRotation * r);
}

void Transform::Translate(Vector3 delta, bool worldSpace) {
    // A local delta is only rotated, never scaled: 2 units forward moves 2 world units at any
    // scale.
    SetPosition(GetPosition() + (worldSpace ? delta : TransformDirection(delta)));
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    return Vector3(LocalToWorld() * Vector4(p, 1));
}
Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(WorldToLocal() * Vector4(p, 1));
}
Vector3 Transform::TransformDirection(Vector3 d) const {
    return GetRotation() * d;
}
Vector3 Transform::InverseTransformDirection(Vector3 d) const {
    return glm::inverse(GetRotation()) * d;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent || newParent == this) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a loop
    // The world pose has to be read before the relinking, while it still depends on the old
    // parent.
    Vector3 worldPos = GetPosition();
    Quaternion worldRot = GetRotation();
    Vector3 worldScaleBefore = GetLossyScale();
    if (parent) std::erase(parent->children, this);
    parent = newParent;
    if (parent) parent->children.push_back(this);
    // Needed even when the pose is restored below: with worldPositionStays false nothing else
    // marks the subtree stale after the change of parent.
    Moved();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Vector3 ps = parent ? parent->GetLossyScale() : Vector3(1);
        // Division undoes the new parent's scale and the sign restores its mirroring: a world
        // scale of 2 under a parent scale of -4 gives 2 / 4 * -1 = -0.5. The lower bound prevents
        // a division by zero; a parent axis of 0 has sign 0, so the local scale becomes 0 there.
        SetLocalScale(worldScaleBefore / glm::max(glm::abs(ps), Vector3(1e-6f)) * glm::sign(ps));
    }
    // Told last, when links and pose are final.
    if (gameObject && Engine::Exists()) Engine::Current().OnParentChanged(*gameObject);
}

Transform* Transform::GetRoot() {
    Transform* t = this;
    while (t->parent) t = t->parent;
    return t;
}

// An empty path gives this object itself. Each step takes the first child with the name and never
// goes back: if the first "Body" has no "Bow", the answer is null even when a second "Body" has
// one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children)
            if (c->gameObject->name == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

size_t Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<size_t>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(size_t index) {
    if (!parent) return;
    auto& c = parent->children;
    std::erase(c, this);
    // The index counts places after the removal, and a larger one means the end: with A, B, C,
    // moving A to 2 or to 9 gives B, C, A.
    c.insert(c.begin() + static_cast<long>(std::min(index, c.size())), this);
}

// An object counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == &ancestor) return true;
    return false;
}

}  // namespace qf
