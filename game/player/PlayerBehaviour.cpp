// The volley cadence of the hero's attack state.
#include "game/player/PlayerBehaviour.h"

#include "game/player/BulletAttack.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

void PlayerBehaviour::OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    bulletAttack = animator.GetComponent<BulletAttack>();
    playerHealthEffects = animator.GetComponent<PlayerHealthEffects>();
    playerController = animator.GetComponent<PlayerController>();
    // The death plays once: the flag that led here is cleared on arrival.
    if (state.IsName("Defeat")) animator.SetBool("Isdead", false);
    cadence.Enter(state.normalizedTime);
    if (blockPlayerMovement && playerController) playerController->SetEnabled(false);
}

void PlayerBehaviour::OnStateUpdate(qf::Animator&, const qf::AnimatorStateInfo& state) {
    // The hero's health decides; its controller's flag stands in on a hero without one.
    const bool alive =
        playerHealthEffects ? !playerHealthEffects->isDead : !(playerController && playerController->isDead);
    const bool standing = !playerController || playerController->IsIdle();
    if (cadence.Due(state.normalizedTime, alive && standing) && bulletAttack) bulletAttack->Fire();
}

void PlayerBehaviour::OnStateExit(qf::Animator&, const qf::AnimatorStateInfo&) {
    cadence.Exit();
    if (blockPlayerMovement && playerController) playerController->SetEnabled(true);
}

bool PlayerBehaviour::SetField(std::string_view name, const qf::MethodArg& value) {
    if (name == "attackTime") return ReadField(value, cadence.attackTime);
    if (name == "blockPlayerMovement") return ReadField(value, blockPlayerMovement);
    return false;
}

}  // namespace quiverfall
