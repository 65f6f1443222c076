// Hiding the icons of a reel's strip that are out of its window.
#include "game/player/SlotReelWindow.h"

#include <cmath>

namespace quiverfall {

void SlotReelWindow::LateUpdate() {
    if (!strip) return;
    const float offset = strip->GetLocalPosition().y;
    for (const qf::Handle<qf::Image>& icon : icons)
        if (icon) icon->SetEnabled(std::abs(offset + icon->transform->GetLocalPosition().y) < reach);
}

}  // namespace quiverfall
