// The hero's animation parameters: running, attacking, idle, dead, the attack's playback speed,
// the revive and the door kick, which also sends the hero walking into the level's exit.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class PlayerAnimationController : public qf::Component {
    QF_COMPONENT(PlayerAnimationController)
public:
    static void Reflect(qf::TypeBuilder<PlayerAnimationController>& t);

    qf::Handle<qf::Animator> anim;  // the hero's own animator when not set

    // Parameter ids, computed once when the component first runs.
    int isRunning = 0;    // "IsRuning", bool
    int isAttacking = 0;  // "isAttacking", bool
    int IsIdle = 0;       // "IsIdle", bool
    int Isdead = 0;       // "Isdead", bool
    int speed = 0;        // "speed", float: playback speed of the attack
    int reborn = 0;       // "Reborn", trigger
    int kick = 0;         // "Kick", trigger

    void RunningAnimationPlay();
    void AttackingAnimationPlay();
    void InvokeAttackTrue() { AttackingAnimationPlay(); }
    // Nothing sets "IsIdle" back to false.
    void IdleAnimationPlay();
    void DeathPlay();
    void OnRevive();
    void AttackSpeedIncrease(float value);
    // Fires "Kick"; once the level's win is stored, also hides the joystick and walks the hero to
    // the exit's target point when the level's exit carries one.
    void PlayKick();

    void Awake() override;
    void Start() override;

private:
    void ComputeIds();
};

}  // namespace quiverfall
