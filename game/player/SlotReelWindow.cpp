// Cutting a reel's icons to its window with a vertical fill.
#include "game/player/SlotReelWindow.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace quiverfall {

void SlotReelWindow::LateUpdate() {
    if (!strip) return;
    const float offset = strip->GetLocalPosition().y;
    for (const qf::Handle<qf::Image>& icon : icons) {
        if (!icon) continue;
        auto* rect = icon->GetComponent<qf::RectTransform>();
        const float half = rect ? rect->sizeDelta.y * 0.5f : halfHeight;
        const float centre = offset + icon->transform->GetLocalPosition().y;
        const float top = centre + half, bottom = centre - half;
        if (bottom >= halfHeight || top <= -halfHeight || half <= 0) {
            icon->color.a = 0;
            continue;
        }
        icon->color.a = 1;
        // Out at the top: keep the part from the bottom up; out at the bottom: from the top down.
        if (top > halfHeight) {
            icon->fillOrigin = 0;
            icon->SetFillAmount((halfHeight - bottom) / (2 * half));
        } else if (bottom < -halfHeight) {
            icon->fillOrigin = 1;
            icon->SetFillAmount((top + halfHeight) / (2 * half));
        } else {
            icon->SetFillAmount(1);
        }
    }
}

}  // namespace quiverfall
