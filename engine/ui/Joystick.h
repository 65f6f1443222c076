// The on-screen joystick: a touch area in which the stick appears under the finger; dragging
// gives a 2-vector in the unit disc, releasing gives zero. The stick follows the finger that
// pressed it until that finger lifts; other fingers on its area neither move nor release it.
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"

namespace qf {

class RectTransform;

class Joystick final : public Selectable {
    QF_COMPONENT(Joystick)
public:
    // Called with the new value whenever it changes (zero on release).
    Event<Vector2> onValueChanged;
    // How far the finger travels for a full deflection, canvas units.
    float handleRange = 150;
    // Deflections shorter than this share of the range read as zero.
    float deadZone = 0;
    // The stick's ring and knob. The ring is moved under the finger at a press (inward as far
    // as it takes to keep the whole ring inside the safe screen, so a press near an edge already
    // leans the stick that way) and hidden on release when `hideWhenReleased` is set; the knob
    // follows the value. Both optional.
    Handle<RectTransform> background;
    Handle<RectTransform> handle;
    bool hideWhenReleased = false;

    Vector2 Value() const { return value; }
    bool IsHeld() const { return held; }
    // Sets the value directly (an input script or keyboard steering the stick); clamped to
    // the unit disc with its direction kept (StickInUnitDisc); notifies when it changes. A value
    // that is not a number is refused, and the first refusal is logged.
    void SetValue(Vector2 v);

    static void Reflect(TypeBuilder<Joystick>& type);
    void OnPointerDown(Vector2 screenPoint) override;
    void OnPointerMove(Vector2 screenPoint) override;
    bool FollowsOneFinger() const override { return true; }
    void OnPointerUp(Vector2 screenPoint, bool inside) override;
    void OnPointerCancel() override;
    void OnDisable() override;

private:
    void Release();
    void PlaceKnob();
    // Where the ring goes for a press at this screen point.
    Vector2 RingCentreFor(Vector2 finger) const;
    Vector2 value{0};
    Vector2 centre{0};  // where the finger came down, screen pixels
    bool held = false;
    bool reportedBadValue = false;
};

}  // namespace qf
