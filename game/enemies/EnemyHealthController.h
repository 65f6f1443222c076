// An enemy's health. Here: whether its death sequence has begun, which the platform watchers
// read to drop dead enemies from their lists.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class EnemyHealthController : public qf::Component {
    QF_COMPONENT(EnemyHealthController)
public:
    static void Reflect(qf::TypeBuilder<EnemyHealthController>& t);

    // Set once, at the start of the death sequence; never cleared.
    bool isDead = false;

    bool IsDead() const { return isDead; }
};

}  // namespace quiverfall
