// Registers the components of the gameplay scene and of the levels with the content, so level
// templates and prefabs can create them and set their fields by name.
#pragma once

namespace quiverfall {

// Call once at start-up, after the engine's own types are registered.
void RegisterGameplayTypes();

}  // namespace quiverfall
