// Moves and turns the hero. Here: the switch to the automatic walk towards a point, which the
// level start and the door kick use, and the hero's death flag.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class PlayerController : public qf::Component {
    QF_COMPONENT(PlayerController)
public:
    static void Reflect(qf::TypeBuilder<PlayerController>& t);

    enum class PlayerMovement { Static = 0, Dynamic = 1 };  // joystick control, automatic walk
    using DeActiveEnemyIndicator = qf::Event<>;

    // Enemy health components add the operation that hides their target marker while they are
    // enabled; the hero calls them all in every frame in which it moves.
    static inline DeActiveEnemyIndicator deactivateIndicators;

    qf::Handle<qf::Transform> targetPos;  // destination of the automatic walk
    PlayerMovement playerMovement = PlayerMovement::Static;
    bool isDead = false;
    float _speed = 5;  // automatic-walk speed, units per second
    float stoppingDistance = 0.5f;

    // Starts the automatic walk to `targetObj`; an absent target is ignored.
    void SetMoveToTarget(qf::Transform* targetObj);
    void DeactiveIndicator();
};

}  // namespace quiverfall
