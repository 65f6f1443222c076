// What a freezing arrow does to the enemy it hits: the freeze effect plays, its animation and
// its ranged attacks stop, and 1.5 s later (scaled time) that same enemy moves again.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

// True while the freezing-arrow ability is on.
bool FreezingArrowsActive();

// Freezes `enemy` and schedules its thaw as the delayed call "Cooldown" on `arrow`, which runs
// though the arrow is put away meanwhile. Each thaw restores the enemy its own hit froze; an
// enemy gone by then is skipped.
void FreezeEnemy(qf::Component& arrow, qf::GameObject& enemy);

constexpr float kFreezeSeconds = 1.5f;

}  // namespace quiverfall
