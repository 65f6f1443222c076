// What a freezing arrow does to the enemy it hits: the freeze effect plays, its animation stops,
// it neither attacks nor moves, and 1.5 s later (scaled time) that same enemy fights again.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

// True while the freezing-arrow ability is on.
bool FreezingArrowsActive();

// Freezes `enemy` and schedules its thaw as the delayed call "Cooldown" on `arrow`, which runs
// though the arrow is put away meanwhile. Each thaw acts on the enemy its own hit froze, and an
// enemy hit again while frozen thaws 1.5 s after its latest hit; an enemy gone by then is skipped.
void FreezeEnemy(qf::Component& arrow, qf::GameObject& enemy);

constexpr float kFreezeSeconds = 1.5f;

}  // namespace quiverfall
