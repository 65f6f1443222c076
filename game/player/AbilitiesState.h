// One choice button of the ability panel: a tap grants the ability the slot machine put on it,
// stores it as owned, applies it, reports it, closes the panel (the enemies come a second
// later) and plays a power-up effect.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

class AbilitiesState : public qf::Component {
    QF_COMPONENT(AbilitiesState)
public:
    static void Reflect(qf::TypeBuilder<AbilitiesState>& t);

    AllPlayerAbilities playerAbilities = AllPlayerAbilities::BouncyArrow;  // set by the slot machine
    int parIndex = 0;                                                      // the power-up effect played last

    static constexpr float kEnemiesDelay = 1;  // seconds from the choice to the enemies

    // The three click handlers, added in this order to the own button when it first runs.
    void PlayerAbility();
    void offCanvas();
    void PlayPowerupParticle();
    void AngelAnimation() {}

    void Start() override;
};

// Closes the ability panel (the hero's, unless another is named) and gives the game its time
// back; unless the level ends with the angel, the level's enemies come a second later.
void CloseAbilityPanel(qf::GameObject* panel = nullptr);

}  // namespace quiverfall
