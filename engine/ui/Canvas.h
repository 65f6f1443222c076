// A screen-overlay canvas: the root of a tree of screen elements, laid out at a portrait
// reference resolution and scaled to the real screen.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace qf {

class UiSystem;

class Canvas final : public Component {
    QF_COMPONENT(Canvas)
public:
    // The resolution the layout is authored in, canvas units.
    Vector2 referenceResolution{1080, 1920};
    // 0 scales by the width ratio, 1 by the height ratio, in between blends the two
    // logarithmically (so a screen twice as wide and half as tall keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.5f;
    // Instead of the blend, the smaller of the two ratios: the whole reference resolution fits
    // on any screen, and a taller or wider screen gives the layout more room, never less (a
    // portrait phone of any length scales by its width).
    bool expand = false;
    // Canvases draw and take presses in ascending order: a higher order is on top.
    int sortingOrder = 0;

    // Screen pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units (the screen divided by the scale factor).
    Vector2 CanvasSize() const;
    // The screen's safe-area insets in canvas units (the status bar, a camera hole...).
    UiInsets SafeInsets() const;
    // A screen point (pixels, bottom-left origin) in canvas units with (0,0) at the canvas's
    // bottom-left corner, and back.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    RectTransform* GetRectTransform() const { return rect; }

    static void Reflect(TypeBuilder<Canvas>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    RectTransform* rect = nullptr;
    UiSystem* ui = nullptr;
};

}  // namespace qf
