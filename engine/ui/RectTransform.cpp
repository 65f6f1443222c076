// Anchored rectangles: the anchored position lives in the Transform, the rest here.
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace qf {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("keepInSafeArea", &RectTransform::keepInSafeArea);
}

// The graphic and selectable pointers are left null because they belong to the other object's
// components, and layoutFrame stays 0, so IsLaidOut is false. A new authored field has to be added
// to this list by hand.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta),
      keepInSafeArea(other.keepInSafeArea) {}

Vector2 RectTransform::GetAnchoredPosition() const {
    Vector3 p = transform->GetLocalPosition();
    return {p.x, p.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 local = transform->GetLocalPosition();
    transform->SetLocalPosition({p.x, p.y, local.z});
}

void RectTransform::SetSize(Vector2 size) {
    RectTransform* parent = ParentRect();
    Vector2 parentSize = parent ? parent->LocalRect().Size() : Vector2(0);
    // The anchors' span already supplies part of the size. In a parent 400 wide with anchors at
    // 0.25 and 0.75 the span is 200, so a width of 250 stores 50. The parent's size is that of its
    // last layout.
    sizeDelta = size - parentSize * (anchorMax - anchorMin);
}

Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
    Vector2 scale = screenScale;
    // A zero scale (an element tweened to nothing) has no inverse; keep the point finite.
    if (std::abs(scale.x) < 1e-6f) scale.x = 1e-6f;
    if (std::abs(scale.y) < 1e-6f) scale.y = 1e-6f;
    return (screenPoint - screenOrigin) / scale;
}

Vector2 RectTransform::LocalToScreen(Vector2 localPoint) const {
    return screenOrigin + screenScale * localPoint;
}

void RectTransform::PlaceAtScreenPoint(Vector2 screenPoint) {
    RectTransform* parent = ParentRect();
    if (!parent) return;
    UiSystem& ui = UiSystem::Get();
    if (!parent->IsLaidOut()) ui.Layout();
    Rect pr = keepInSafeArea ? ui.SafePartOf(*parent) : parent->LocalRect();
    Vector2 aMin = pr.min + anchorMin * pr.Size();
    Vector2 aMax = pr.min + anchorMax * pr.Size();
    // Where the pivot sits when the anchored position is zero, in the parent's local units. For a
    // parent from -200 to 200, anchors 0 and 1 and pivot 0.25 it is -100, so a point at local 50
    // gives an anchored position of 150.
    Vector2 reference = aMin + (aMax - aMin) * pivot;
    SetAnchoredPosition(parent->ScreenToLocal(screenPoint) - reference);
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform->GetParent();
    // Looks one level up only: a parent object without a RectTransform gives null even if
    // something above it has one.
    return parent ? parent->gameObject->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The walk starts at this object and does not stop at the first canvas, so the outermost of
    // nested canvases wins.
    for (const GameObject* o = gameObject; o; o = o->Parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace qf
