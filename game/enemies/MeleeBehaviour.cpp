// The melee hook's stand-still while attacking or hurt.
#include "game/enemies/MeleeBehaviour.h"

#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyPetrolling.h"

namespace quiverfall {

namespace {
constexpr std::string_view kAttack = "Attack";
constexpr std::string_view kTakeDamage = "Take Damage";
}  // namespace

// Runs its lookups once per hook, from whichever of enter or exit comes first. The flag is set
// even if a component is absent, so one added later is not picked up.
void MeleeBehaviour::LookUp(qf::Animator& animator) {
    if (lookedUp) return;
    lookedUp = true;
    health = animator.GetComponent<EnemyHealthController>();
    agent = animator.GetComponent<qf::NavMeshAgent>();
    patrol = animator.GetComponent<EnemyPetrolling>();
    body = animator.GetComponent<qf::Rigidbody>();
}

// The freeze applies to whichever state is entered, whereas OnStateExit lifts it for the two named
// states.
void MeleeBehaviour::OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    LookUp(animator);
    if (agent) {
        // A hit switches the agent off altogether; an attack leaves it on at speed 0, so only the
        // hurt branch of OnStateExit has to enable it again.
        if (state.IsName(kTakeDamage)) agent->SetEnabled(false);
        agent->SetSpeed(0);
        agent->SetAngularSpeed(0);
    }
    if (body) body->SetKinematic(true);
}

void MeleeBehaviour::OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) {
    LookUp(animator);
    if (state.IsName(kAttack)) {
        if (auto* animation = animator.GetComponent<EnemyAnimationController>()) {
            animation->Attack(false);
            animation->Walk(true);
        }
        if (agent) {
            agent->SetSpeed(1);
            agent->SetAngularSpeed(120);
        }
        // Undoes the kinematic setting made on entry, giving the body back to the physics.
        if (body) body->SetKinematic(false);
    } else if (state.IsName(kTakeDamage)) {
        if (agent) {
            // Enabled before the speeds are set, since entry into this state had switched the
            // agent off.
            agent->SetEnabled(true);
            agent->SetSpeed(2.5f);
            agent->SetAngularSpeed(120);
        }
        if (body) body->SetKinematic(false);
    }
}

bool MeleeBehaviour::SetField(std::string_view name, const qf::MethodArg& value) {
    if (name == "attackTime") return ReadField(value, attackTime);
    return false;
}

}  // namespace quiverfall
