// The animation-state hook of melee enemies: freezes the enemy's movement while it attacks or
// reels from a hit, and sets it going again afterwards (speed 1 after an attack, 2.5 after a hit).
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class EnemyHealthController;
class EnemyPetrolling;
class EnemyAnimationController;

class MeleeBehaviour final : public qf::StateHook {
public:
    float attackTime = 0.7f;  // authored; the hook does not use it

    void OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    bool SetField(std::string_view name, const qf::MethodArg& value) override;

private:
    void LookUp(qf::Animator& animator);
    bool lookedUp = false;
    qf::Handle<EnemyHealthController> health;
    qf::Handle<qf::NavMeshAgent> agent;
    qf::Handle<EnemyPetrolling> patrol;
    qf::Handle<qf::Rigidbody> body;
};

}  // namespace quiverfall
