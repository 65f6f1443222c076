// Turns a ring around the hero at a steady rate, so its blade sweeps through the enemies near
// the hero.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class RingOrbit : public qf::Component {
    QF_COMPONENT(RingOrbit)
public:
    static void Reflect(qf::TypeBuilder<RingOrbit>& t);

    float degreesPerSecond = 180;
    float angle = 0;  // the turn so far, degrees

    void Update() override;
};

}  // namespace quiverfall
