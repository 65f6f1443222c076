// The common part of elements the player presses: buttons, sliders and the joystick. Each
// takes presses over its own rectangle and may be made untappable.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

class RectTransform;

class Selectable : public Component {
public:
    // An untappable element still covers what is below it; it just does nothing when pressed.
    bool interactable = true;

    // Enabled, on an active object and interactable.
    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    RectTransform* GetRectTransform() const { return rect; }

    // Pointer notifications from the UI, in screen pixels. A press that began on this element
    // keeps coming here (moves, release) until released, wherever the finger goes.
    virtual void OnPointerDown(Vector2 /*screenPoint*/) {}
    virtual void OnPointerMove(Vector2 /*screenPoint*/) {}
    // `inside` tells whether the release happened over this element.
    virtual void OnPointerUp(Vector2 /*screenPoint*/, bool /*inside*/) {}
    // The press was taken away (the element was disabled or deactivated while held).
    virtual void OnPointerCancel() {}
    // A control that follows a drag (the slider, the joystick) belongs to the finger that
    // pressed it until that finger lifts: other fingers pressing it reach nothing.
    virtual bool FollowsOneFinger() const { return false; }

    // interactable, taken over by buttons, sliders and the joystick.
    static void Reflect(TypeBuilder<Selectable>& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    RectTransform* rect = nullptr;
};

}  // namespace qf
