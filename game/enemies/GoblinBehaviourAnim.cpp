// The idle sound at the same point of every loop.
#include "game/enemies/GoblinBehaviourAnim.h"

#include "game/enemies/EnemyHealthController.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

// Plays a thrower's idle sound in time with its animation loop, whenever the cadence reports it
// due for the current loop time; an enemy without a health component counts as alive.
void GoblinBehaviourAnim::OnStateUpdate(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    auto* health = animator.GetComponent<EnemyHealthController>();
    const bool alive = !health || !health->IsDead();
    if (!cadence.Due(state.normalizedTime, alive)) return;
    if (auto* sounds = animator.GetComponent<SoundManager>()) sounds->PlaySound(sounds->idleSound);
}

bool GoblinBehaviourAnim::SetField(std::string_view name, const qf::MethodArg& value) {
    // Replaces the default of 0.7; other names return false.
    if (name == "playTime") return ReadField(value, cadence.attackTime);
    return false;
}

}  // namespace quiverfall
