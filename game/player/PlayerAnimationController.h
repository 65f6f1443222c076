// The hero's animation parameters. Here: the door kick, which also sends the hero walking into
// the level's exit, and the attack speed the tuning buttons set.
#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class PlayerAnimationController : public qf::Component {
    QF_COMPONENT(PlayerAnimationController)
public:
    static void Reflect(qf::TypeBuilder<PlayerAnimationController>& t);

    qf::Handle<qf::Animator> anim;

    // Parameter ids, computed once.
    int speed = qf::Animator::StringToHash("speed");  // playback speed of the attack
    int kick = qf::Animator::StringToHash("Kick");

    // Fires "Kick", hides the joystick and walks the hero to the exit's target point when the
    // level's exit carries one.
    void PlayKick();
    void AttackSpeedIncrease(float value);
};

}  // namespace quiverfall
