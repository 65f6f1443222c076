// Canvas scaling: the reference resolution fitted to the screen by width, height or a blend.
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace qf {

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("expand", &Canvas::expand)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

// Converts between screen pixels and canvas units using one scale factor, worked out afresh from
// the current screen size on each call. Awake must run before OnEnable, which uses the UI system
// it fetches. Until then the size calculations fall back to the reference resolution, giving scale
// 1.
void Canvas::Awake() {
    ui = &UiSystem::Get();
    rect = gameObject->GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    ui->Register(*this);
}
void Canvas::OnDisable() {
    ui->Unregister(*this);
}

float Canvas::ScaleFactor() const {
    Vector2 screen = ui ? ui->ScreenSize() : referenceResolution;
    // Guards the divisions and logarithms below; the result of 1 also keeps CanvasSize from
    // dividing by zero.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float byWidth = std::log2(screen.x / referenceResolution.x);
    float byHeight = std::log2(screen.y / referenceResolution.y);
    if (expand) return std::exp2(std::min(byWidth, byHeight));
    float match = math::Clamp01(matchWidthOrHeight);
    // For a 1080x2400 screen and a 1080x1920 reference the ratios are 1 and 1.25: a match of 0.5
    // gives about 1.118, expand gives 1.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

Vector2 Canvas::CanvasSize() const {
    Vector2 screen = ui ? ui->ScreenSize() : referenceResolution;
    return screen / ScaleFactor();
}

UiInsets Canvas::SafeInsets() const {
    if (!ui) return {};
    UiInsets pixels = ui->SafeInsets();
    float scale = ScaleFactor();
    return {pixels.top / scale, pixels.bottom / scale, pixels.left / scale, pixels.right / scale};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    return screenPoint / ScaleFactor();
}
Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    return canvasPoint * ScaleFactor();
}

}  // namespace qf
