// The hero's target finder. Here: the platform the hero stands on, which the game manager
// offers to other components.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class PlateformController;

class IdentifyEnemy : public qf::Component {
    QF_COMPONENT(IdentifyEnemy)
public:
    static void Reflect(qf::TypeBuilder<IdentifyEnemy>& t);

    float attackRange = 15;  // world units
    qf::Handle<PlateformController> plateformController;  // the hero's current platform, or none

    PlateformController* CurrentPlateform() const;
};

}  // namespace quiverfall
