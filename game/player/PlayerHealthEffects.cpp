// The hero's health.
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

void PlayerHealthEffects::Start() { Instance = this; }

}  // namespace quiverfall
