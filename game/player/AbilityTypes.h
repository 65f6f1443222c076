// Registers the ability components (the hero's abilities, the slot machine, the choice
// buttons, the rings and the panel's content lists) with the content.
#pragma once

namespace quiverfall {

// Called by RegisterPlayerTypes().
void RegisterAbilityTypes();

}  // namespace quiverfall
