// The boss's attack timing.
#include "game/enemies/ValkyrBehaviour.h"

#include "game/enemies/CrackController.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/Valkyr.h"

namespace quiverfall {

// Fires the boss's attack from its animation state. Entering looks up the components on the
// animator's object and starts the cadence; each update asks the cadence whether the blow is due
// and sends it to CallCrack or ShootArrow. Entering has to come first, as update and exit use the
// handles it fills.
bool ValkyrBehaviour::IsHerculesKind() const {
    return valkyr && valkyr->enemyName == EnemyName::Hercules;
}

void ValkyrBehaviour::OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    valkyr = animator.GetComponent<Valkyr>();
    health = animator.GetComponent<EnemyHealthController>();
    particles = animator.GetComponent<EnemyParticles>();
    // Needs valkyr set above, since the kind is read from it.
    if (IsHerculesKind()) crack = animator.GetComponent<CrackController>();
    cadence.Enter(state.normalizedTime);
}

void ValkyrBehaviour::OnStateUpdate(qf::Animator&, const qf::AnimatorStateInfo& state) {
    // A boss without a health component counts as alive.
    const bool alive = !health || !health->IsDead();
    if (!cadence.Due(state.normalizedTime, alive) || !valkyr) return;
    if (!IsHerculesKind())
        valkyr->ShootArrow();
    else if (crack)
        valkyr->CallCrack(*crack);
}

void ValkyrBehaviour::OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    if (!state.IsName("Attack")) return;
    if (auto* animation = animator.GetComponent<EnemyAnimationController>()) {
        animation->Attack(false);
        animation->Walk(true);
    }
    // Ends the charge effect if the state is left during the wind-up.
    if (IsHerculesKind() && particles && particles->charge) particles->charge->Stop();
}

bool ValkyrBehaviour::SetField(std::string_view name, const qf::MethodArg& value) {
    if (name == "attackTime") return ReadField(value, cadence.attackTime);
    return false;
}

}  // namespace quiverfall
