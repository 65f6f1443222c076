// The rectangle of a screen element: anchors in its parent's rectangle, pivot, size and anchored
// position, and the rectangle on screen that the last layout computed for it.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace qf {

class Graphic;
class Selectable;
class Canvas;

// An axis-aligned rectangle; for screen rectangles the units are pixels with the origin at the
// bottom-left corner of the screen and y going up.
struct Rect {
    Vector2 min{0};
    Vector2 max{0};
    Vector2 Size() const { return max - min; }
    Vector2 Center() const { return (min + max) * 0.5f; }
    bool Contains(Vector2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const Rect&) const = default;
};

// Insets from the four edges of the screen, pixels.
struct UiInsets {
    float top = 0, bottom = 0, left = 0, right = 0;
};

// Sits beside the object's Transform. The Transform carries the element's pose: its local
// position x and y ARE the anchored position (so position tweens move elements), its local
// scale x and y scale the element about its pivot, together with its children. Rotation is
// ignored by layout. Units are canvas units (the reference resolution), not pixels.
class RectTransform final : public Component {
    QF_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    // Copies the authored layout only; the copy is laid out afresh.
    RectTransform(const RectTransform& other);

    // Where the element's corners hang in the parent rectangle, 0..1 on each axis. Equal anchors
    // give a fixed-size element; (0,0)-(1,1) stretches it over the parent.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the element (0..1 of its own size) that the anchored position places and
    // that scaling keeps still.
    Vector2 pivot{0.5f, 0.5f};
    // Size beyond the anchors' span: the plain size for equal anchors, a margin otherwise.
    Vector2 sizeDelta{100, 100};
    // The anchors hang in the part of the parent's rectangle that is inside the screen's safe
    // area (clear of the status bar, a camera hole, rounded corners), so a bar anchored to the
    // top sits under them. A stretched element with this set is the safe area itself.
    bool keepInSafeArea = false;

    // The pivot's offset from the anchors' reference point, in canvas units.
    Vector2 GetAnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Sets the size along the anchors (keeps the anchors, changes sizeDelta).
    void SetSize(Vector2 size);

    // From the last layout (the UI lays out at the start of every frame and before drawing):
    // the rectangle on screen in pixels, and in this element's own local units (pivot at 0).
    Rect ScreenRect() const { return screenRect; }
    Rect LocalRect() const { return localRect; }
    // Pixels per local unit on screen (canvas scale times the scales down to here).
    Vector2 ScreenScale() const { return screenScale; }
    bool IsLaidOut() const { return layoutFrame != 0; }

    // A screen point (pixels) in this element's local units, pivot at 0 (the conversion used
    // to pin an element over a scene object inside an overlay canvas).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    Vector2 LocalToScreen(Vector2 localPoint) const;
    // Moves the element so that its pivot lands on the screen point (pixels). Uses the parent's
    // current layout, laying the UI out first when it has not been laid out yet.
    void PlaceAtScreenPoint(Vector2 screenPoint);
    bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect.Contains(screenPoint); }

    // The parent's rectangle, or null for a canvas root or an element outside any canvas.
    RectTransform* ParentRect() const;
    // The root canvas this element is laid out in, or null.
    Canvas* RootCanvas() const;

    // The image or text and the button, slider or joystick on this object, while enabled
    // (kept by those components).
    Graphic* GetGraphic() const { return graphic; }
    Selectable* GetSelectable() const { return selectable; }

    // Templates set the anchors, pivot and sizeDelta here; the anchored position is the
    // object's own "position" (x and y), as for every other object.
    static void Reflect(TypeBuilder<RectTransform>& type);

private:
    friend class UiSystem;
    friend class Graphic;
    friend class Selectable;
    friend class Canvas;
    Rect screenRect;
    Rect localRect;
    Vector2 screenOrigin{0};  // the pivot on screen, pixels
    Vector2 screenScale{1};
    uint64_t layoutFrame = 0;
    Graphic* graphic = nullptr;
    Selectable* selectable = nullptr;
};

}  // namespace qf
