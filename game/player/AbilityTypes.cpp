// Registers the ability components; each declares its fields beside its class.
#include "game/player/AbilityTypes.h"

#include "engine/content/Content.h"
#include "game/player/AbilitiesButtons.h"
#include "game/player/AbilitiesState.h"
#include "game/player/CircularAttacks.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/RingOrbit.h"
#include "game/player/SlotMachineManager.h"

namespace quiverfall {

// Makes the ability components known to the content, so that scenes can use them with the fields
// and methods their Reflect functions list. A new component of this group needs its own line here.
void RegisterAbilityTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerAbilities>();
    ComponentTypes::Register<AbilitiesState>();
    ComponentTypes::Register<SlotMachineManager>();
    ComponentTypes::Register<CircularAttacks>();
    ComponentTypes::Register<AbilitiesButtons>();
    ComponentTypes::Register<RingOrbit>();
}

}  // namespace quiverfall
