// The ranged enemies' animation-state hook: fires the throw once per loop of the state, at
// `attackTime` of it, keeps the hurt animation off while attacking, and sets the enemy walking
// again when its attack state ends.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "game/shared/AttackCadence.h"

namespace quiverfall {

class EnemyHealthController;
class ProjectileEnemiesBase;

class HerculesBehaviour final : public qf::StateHook {
public:
    bool cantPlayHurtAnim = false;  // authored: no hurt animation while attacking
    AttackCadence cadence;          // attackTime 0.7: the throw leaves at 70 % of each loop

    void OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateUpdate(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    bool SetField(std::string_view name, const qf::MethodArg& value) override;

private:
    qf::Handle<ProjectileEnemiesBase> enemy;
    qf::Handle<EnemyHealthController> health;
};

}  // namespace quiverfall
