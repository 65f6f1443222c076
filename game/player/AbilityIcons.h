// How each of the hero's abilities is presented on the slot machine: its icon (drawn by the
// game), its name and a short description.
#pragma once

#include <string_view>

#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

struct AbilityLook {
    std::string_view sprite;       // the icon's sprite name
    std::string_view name;         // as the reel shows it
    std::string_view description;  // one short line
};

inline constexpr int kAbilityCount = 10;

// The look of an ability; a value outside the enumeration has an empty look.
AbilityLook LookOf(AllPlayerAbilities ability);

// Draws and registers the ten icons; later calls do nothing.
void RegisterAbilityIcons();

}  // namespace quiverfall
