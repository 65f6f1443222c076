// The single driver of an enemy's animation. Here: whether the enemy is finished, which the
// hero's target finder and the enemy code read.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class EnemyAnimationController : public qf::Component {
    QF_COMPONENT(EnemyAnimationController)
public:
    static void Reflect(qf::TypeBuilder<EnemyAnimationController>& t);

    // Set when the enemy dies; never cleared.
    bool dead = false;

    bool IsDeath() const { return dead; }
};

}  // namespace quiverfall
