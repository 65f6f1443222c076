// Registers the enemies' components with the content, so scenes and templates create them and set their fields
// by name.
#pragma once

namespace quiverfall {

// Called once at start-up by RegisterGameplayTypes().
void RegisterEnemyTypes();

}  // namespace quiverfall
