// A scene object's place: parent, children and the local pose (position, rotation, scale), with
// world-space reads and writes composed through the parents. Y up, +Z forward, +X right.
// The world pose is cached: a change of the local pose or the parent marks the object and its
// descendants stale, and the next world read recomputes them from the (cached) parent.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

class Transform final : public Component {
    QF_COMPONENT(Transform)
public:
    Transform() = default;
    Transform(const Transform& other);  // pose only: hierarchy is rebuilt by instantiation

    Vector3 GetLocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 p) {
        localPosition = p;
        Moved();
    }
    Quaternion GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion q) {
        localRotation = glm::normalize(q);
        Moved();
    }
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) {
        localScale = s;
        Moved();
    }
    Vector3 GetLocalEulerAngles() const { return math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vector3 e) {
        localRotation = math::Euler(e);
        Moved();
    }

    Vector3 GetPosition() const;
    void SetPosition(Vector3 p);
    Quaternion GetRotation() const;
    void SetRotation(Quaternion q);
    Vector3 GetEulerAngles() const { return math::EulerAngles(GetRotation()); }
    void SetEulerAngles(Vector3 e) { SetRotation(math::Euler(e)); }
    // Scale along the world axes, ignoring rotation between levels (as shown in tools).
    Vector3 GetLossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return GetRotation() * math::Forward(); }
    Vector3 Right() const { return GetRotation() * math::Right(); }
    Vector3 Up() const { return GetRotation() * math::Up(); }
    void SetForward(Vector3 d) { SetRotation(math::LookRotation(d)); }
    // Turns +Z towards the point, keeping world up.
    void LookAt(Vector3 point, Vector3 up = math::Up());
    // Rotates by Euler degrees, in local space (default) or world space.
    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void Translate(Vector3 delta, bool worldSpace = true);

    Matrix4 LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;

    Transform* GetParent() const { return parent; }
    // Keeps the world pose by default; with worldPositionStays false the local pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* GetRoot();
    size_t ChildCount() const { return children.size(); }
    Transform* GetChild(size_t i) const { return children[i]; }
    const std::vector<Transform*>& Children() const { return children; }
    // A descendant by slash-separated names ("Body/Bow"), or null.
    Transform* Find(std::string_view path) const;
    size_t GetSiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& ancestor) const;

    // Changes whenever the world pose may have changed (this object's or an ancestor's local pose,
    // or the parent), so a service can skip objects that have not moved since it last looked.
    // Reading it brings the cached world pose up to date, which keeps the next change counted.
    uint64_t PoseVersion() const {
        if (stale) Refresh();
        return poseVersion;
    }

private:
    friend class GameObject;
    friend class Engine;
    // Marks the world pose of this object and its descendants stale. A stale object's
    // descendants are stale already, so the walk stops there.
    void Moved();
    void Refresh() const;

    Vector3 localPosition{0};
    Quaternion localRotation = math::Identity();
    Vector3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    uint64_t poseVersion = 0;
    // The world pose, valid while `stale` is false (then every ancestor's is valid too).
    mutable bool stale = true;
    mutable Matrix4 world{1};
    mutable Quaternion worldRotation = math::Identity();
    mutable Vector3 worldScale{1};
};

}  // namespace qf
