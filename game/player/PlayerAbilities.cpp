// Opening of the ability panel.
#include "game/player/PlayerAbilities.h"

namespace quiverfall {

void PlayerAbilities::Start() { Instance = this; }

void PlayerAbilities::canvasOn() {
    Invoke("Delay", 1.5f, [this] { Delay(); });
}

void PlayerAbilities::Delay() {
    if (abilityCanvas) abilityCanvas->SetActive(true);
}

}  // namespace quiverfall
