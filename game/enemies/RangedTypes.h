// Registers the ranged enemies, the boss, their hooks and the crack with the content registry.
#pragma once

namespace quiverfall {

void RegisterRangedTypes();

}  // namespace quiverfall
