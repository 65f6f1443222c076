// Registers the hero's health and everything that hurts the hero with the content.
#pragma once

namespace quiverfall {

// Called by RegisterPlayerTypes().
void RegisterHealthTypes();

}  // namespace quiverfall
