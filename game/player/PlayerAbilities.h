// Applies the hero's abilities. Here: the live instance, the ability panel opening, which the
// game manager's time-scale control asks for on ability levels, and the freezing-arrow switch.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class PlayerAbilities : public qf::Component {
    QF_COMPONENT(PlayerAbilities)
public:
    static void Reflect(qf::TypeBuilder<PlayerAbilities>& t);

    // Published when the hero first runs.
    static inline qf::Handle<PlayerAbilities> Instance;

    qf::Handle<qf::GameObject> abilityCanvas;  // the ability panel with the slot machine
    bool isFreezingArrow = false;              // arrows freeze the enemies they hit while set

    // Opens the ability panel 1.5 s later (scaled time).
    void canvasOn();
    void Delay();

    void Start() override;
};

}  // namespace quiverfall
