// The hero's animation flags, death and revive, door kick and attack speed.
#include "game/player/PlayerAnimationController.h"

#include "engine/content/Content.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerController.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

void PlayerAnimationController::Reflect(qf::TypeBuilder<PlayerAnimationController>& t) {
    t.Field("anim", &PlayerAnimationController::anim)
        .Method("PlayKick", &PlayerAnimationController::PlayKick)
        .Method("AttackSpeedIncrease", &PlayerAnimationController::AttackSpeedIncrease)
        .Method("InvokeAttackTrue", &PlayerAnimationController::InvokeAttackTrue);
}

// The strings must match the animator's parameter names letter for letter, unusual spelling and
// capitals included, because the parameters are addressed by these hashes alone.
void PlayerAnimationController::ComputeIds() {
    using qf::Animator;
    isRunning = Animator::StringToHash("IsRuning");
    isAttacking = Animator::StringToHash("isAttacking");
    IsIdle = Animator::StringToHash("IsIdle");
    Isdead = Animator::StringToHash("Isdead");
    speed = Animator::StringToHash("speed");
    reborn = Animator::StringToHash("Reborn");
    kick = Animator::StringToHash("Kick");
}

// The ids are ready from creation, so the game manager's tuning can set the speed before
// the first frame.
void PlayerAnimationController::Awake() {
    // An animator set on the scene is kept; the one on the hero's own object is only the fallback.
    if (!anim) anim = GetComponent<qf::Animator>();
    ComputeIds();
}

void PlayerAnimationController::Start() {
    // Death and revive reach the animator only through these two events, so without the hub at
    // this moment neither is played.
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnPlayerDeath.Add(this, &PlayerAnimationController::DeathPlay);
        hub->OnPlayerRevive.Add(this, &PlayerAnimationController::OnRevive);
    }
}

void PlayerAnimationController::RunningAnimationPlay() {
    if (!anim) return;
    // The old flag is cleared before the new one is set, so running and attacking are not both
    // true in between; AttackingAnimationPlay keeps the same order.
    anim->SetBool(isAttacking, false);
    anim->SetBool(isRunning, true);
}

void PlayerAnimationController::AttackingAnimationPlay() {
    if (!anim) return;
    anim->SetBool(isRunning, false);
    anim->SetBool(isAttacking, true);
}

void PlayerAnimationController::IdleAnimationPlay() {
    if (!anim) return;
    anim->SetBool(isAttacking, false);
    anim->SetBool(isRunning, false);
    // The other two animation calls do not clear this flag, so it stays set once the hero has
    // idled.
    anim->SetBool(IsIdle, true);
}

void PlayerAnimationController::DeathPlay() {
    if (anim) anim->SetBool(Isdead, true);
}

void PlayerAnimationController::OnRevive() {
    if (!anim) return;
    // Isdead is a lasting flag while reborn is a one-time trigger, so the flag has to be taken
    // back here or the animator would still count the hero as dead.
    anim->SetBool(Isdead, false);
    anim->SetTrigger(reborn);
}

// Sets the speed outright rather than adding to it: passing 1.2 twice leaves 1.2, and the caller
// works out any increase.
void PlayerAnimationController::AttackSpeedIncrease(float value) {
    if (anim) anim->SetFloat(speed, value);
}

void PlayerAnimationController::PlayKick() {
    // Fired before the win is checked, so the kick is seen even when enemies are left.
    if (anim) anim->SetTrigger(kick);
    // A kick that stored no win (enemies left) leaves the player in control: no hidden joystick,
    // no walk into an exit that is not armed.
    if (EnemyWaveManager* waves = GameManager::Waves(); !waves || !waves->WinStored()) return;
    if (HudManager* hud = GameManager::Hud(); hud && hud->joySticks) hud->joySticks->SetActive(false);
    LevelManager* level = GameManager::Level();
    if (!level) return;
    qf::GameObject* exit = level->levelsData.levelClearTrigger.Get();
    auto* trigger = exit ? exit->GetComponent<LevelClearTrigger>() : nullptr;
    auto* controller = GetComponent<PlayerController>();
    // The walk needs the level's exit, its clear trigger and the hero's controller; if one is
    // absent, no target is set.
    if (trigger && controller) controller->SetMoveToTarget(trigger->playerTarget.Get());
}

}  // namespace quiverfall
