// Registers every game component with the content, so scenes, level templates and prefabs can
// create them and set their fields by name.
#pragma once

namespace quiverfall {

// Call once at start-up, after the engine's own types are registered.
void RegisterGameplayTypes();

}  // namespace quiverfall
