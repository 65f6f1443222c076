// The hero's switch to walking by itself.
#include "game/player/PlayerController.h"

namespace quiverfall {

void PlayerController::SetMoveToTarget(qf::Transform* targetObj) {
    if (!targetObj) return;
    targetPos = targetObj;
    playerMovement = PlayerMovement::Dynamic;
}

void PlayerController::DeactiveIndicator() {
    if (deactivateIndicators.ListenerCount() > 0) deactivateIndicators.Invoke();
}

}  // namespace quiverfall
