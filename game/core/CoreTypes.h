// Registers the level core's components and level records with the content, so scenes and templates create them and set
// their fields by name.
#pragma once

namespace quiverfall {

// Called once at start-up by RegisterGameplayTypes().
void RegisterCoreTypes();

}  // namespace quiverfall
