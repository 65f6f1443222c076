// The throw hook of the ranged enemies.
#include "game/enemies/HerculesBehaviour.h"

#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/ProjectileEnemiesBase.h"

namespace quiverfall {

void HerculesBehaviour::OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    // Both lookups are repeated on each entry and may find nothing, so every later use tests the
    // handle first.
    enemy = animator.GetComponent<ProjectileEnemiesBase>();
    health = animator.GetComponent<EnemyHealthController>();
    if (state.IsName("TakeDamage")) animator.SetBool("IsHitted", false);
    // The flag stays off until OnStateExit sets it back for the same state, so the two conditions
    // on cantPlayHurtAnim must stay matched.
    if (state.IsName("Attack") && cantPlayHurtAnim && health) health->canPlayHurtAnim = false;
    cadence.Enter(state.normalizedTime);
}

void HerculesBehaviour::OnStateUpdate(qf::Animator&, const qf::AnimatorStateInfo& state) {
    // Only the attack throws: the hook also sits on the hurt reaction (to clear its flag), which
    // a thrower out of range plays too, and its throw would leave with no aim.
    if (cadence.Due(state.normalizedTime, true) && enemy && state.IsName("Attack")) enemy->ShootRock();
}

void HerculesBehaviour::OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    // Other states sharing this hook leave the walk and hurt settings untouched.
    if (!state.IsName("Attack")) return;
    if (auto* animation = animator.GetComponent<EnemyAnimationController>()) {
        animation->Attack(false);
        animation->Walk(true);
    }
    if (cantPlayHurtAnim && health) health->canPlayHurtAnim = true;
}

bool HerculesBehaviour::SetField(std::string_view name, const qf::MethodArg& value) {
    if (name == "attackTime") return ReadField(value, cadence.attackTime);
    if (name == "cantPlayHurtAnim") return ReadField(value, cantPlayHurtAnim);
    return false;
}

}  // namespace quiverfall
