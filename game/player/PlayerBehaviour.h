// The hook on the hero's attack state that fires the volleys: one per loop of the attack
// animation while the hero stands and lives. On the "Defeat" state it lets the death play once.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "game/shared/AttackCadence.h"

namespace quiverfall {

class BulletAttack;
class PlayerController;
class PlayerHealthEffects;

class PlayerBehaviour : public qf::StateHook {
public:
    AttackCadence cadence;             // attackTime 0.7: the volley leaves at 70 % of each loop
    bool blockPlayerMovement = false;  // the hero's controller is off while the state plays

    qf::Handle<BulletAttack> bulletAttack;
    qf::Handle<PlayerHealthEffects> playerHealthEffects;
    qf::Handle<PlayerController> playerController;

    void OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateUpdate(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    bool SetField(std::string_view name, const qf::MethodArg& value) override;
};

}  // namespace quiverfall
