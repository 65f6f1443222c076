// The boss's animation-state hook: once per loop of the state, at `attackTime` of it, the boss's
// attack (its shot, or for the Hercules kind the smash that opens a crack); leaving the attack
// state sets it walking again.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "game/shared/AttackCadence.h"

namespace quiverfall {

class CrackController;
class EnemyHealthController;
class EnemyParticles;
class Valkyr;

class ValkyrBehaviour final : public qf::StateHook {
public:
    AttackCadence cadence;  // attackTime 0.7

    void OnStateEnter(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateUpdate(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    void OnStateExit(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    bool SetField(std::string_view name, const qf::MethodArg& value) override;

private:
    bool IsHerculesKind() const;
    qf::Handle<Valkyr> valkyr;
    qf::Handle<EnemyHealthController> health;
    qf::Handle<EnemyParticles> particles;
    qf::Handle<CrackController> crack;
};

}  // namespace quiverfall
