// The throwers' idle-sound hook.
#pragma once

#include "engine/animation/Animator.h"
#include "game/shared/AttackCadence.h"

namespace quiverfall {

// The throwers' idle-sound hook: the sound manager's idle sound once per loop at `playTime`.
// Its mark is kept across entries of the state.
class GoblinBehaviourAnim final : public qf::StateHook {
public:
    AttackCadence cadence{0.7f};  // attackTime is the authored playTime

    void OnStateUpdate(qf::Animator& animator, const qf::AnimatorStateInfo& state) override;
    bool SetField(std::string_view name, const qf::MethodArg& value) override;
};

}  // namespace quiverfall
