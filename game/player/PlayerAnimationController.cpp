// The hero's door kick and attack speed.
#include "game/player/PlayerAnimationController.h"

#include "game/core/GameManager.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

void PlayerAnimationController::PlayKick() {
    if (anim) anim->SetTrigger(kick);
    GameManager* gm = GameManager::instance.Get();
    if (!gm) return;
    if (HudManager* hud = gm->hudManager.Get(); hud && hud->joySticks) hud->joySticks->SetActive(false);
    LevelManager* level = gm->levelManager.Get();
    if (!level) return;
    qf::GameObject* exit = level->levelsData.levelClearTrigger.Get();
    auto* trigger = exit ? exit->GetComponent<LevelClearTrigger>() : nullptr;
    auto* controller = GetComponent<PlayerController>();
    if (trigger && controller) controller->SetMoveToTarget(trigger->playerTarget.Get());
}

void PlayerAnimationController::AttackSpeedIncrease(float value) {
    if (anim) anim->SetFloat(speed, value);
}

}  // namespace quiverfall
