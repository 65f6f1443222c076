// A scene object's place: parent, children and the local pose (position, rotation, scale), with
// world-space reads and writes composed through the parents. Y up, +Z forward, +X right.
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
    void SetLocalPosition(Vector3 p) { localPosition = p; }
    Quaternion GetLocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion q) { localRotation = glm::normalize(q); }
    Vector3 GetLocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) { localScale = s; }
    Vector3 GetLocalEulerAngles() const { return math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vector3 e) { localRotation = math::Euler(e); }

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

private:
    friend class GameObject;
    friend class Engine;
    Vector3 localPosition{0};
    Quaternion localRotation = math::Identity();
    Vector3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
};

}  // namespace qf
