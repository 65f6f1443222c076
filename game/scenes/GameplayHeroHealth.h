// The hero's health in the gameplay scene: its bar, number and popup on the HUD layer, its hit,
// heal and death effects and its hurt sound.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

class HudManager;

// The hero's health bar template.
inline constexpr const char* kHeroHealthBar = "prefabs/PlayerHealthBar";

// Gives the hero its PlayerHealthEffects (keeping one its template brings) and wires it to the
// HUD's health layer.
void BuildHeroHealth(qf::Engine& engine, qf::GameObject& hero, HudManager& hud);

}  // namespace quiverfall
