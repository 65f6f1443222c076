// The hero's ability parts in the gameplay scene: the rings' parent and templates and the
// power-up bursts played when an ability is chosen.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

inline constexpr const char* kFireCircleTemplate = "prefabs/FireCircle";
inline constexpr const char* kSwordCircleTemplate = "prefabs/SwordCircle";

// Fits the hero's PlayerAbilities with them; a hero without that component is left alone.
void BuildAbilityParts(qf::Engine& engine, qf::GameObject& hero);

}  // namespace quiverfall
