// Registers the hero's health and the damage sources; each declares its fields beside its class.
#include "game/player/HealthTypes.h"

#include "engine/content/Content.h"
#include "game/player/AreaHazardEffect.h"
#include "game/player/BeamEffect.h"
#include "game/player/DamagePopup.h"
#include "game/player/Destroy.h"
#include "game/player/MeleeDamage.h"
#include "game/player/MoveTowardsTarget.h"
#include "game/player/PlayerHealthEffects.h"

namespace quiverfall {

// Registers ten component types in one call, from the hero's own health to the popup that shows a
// hit. A new component of this group needs its own line here.
void RegisterHealthTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerHealthEffects>();
    ComponentTypes::Register<MeleeDamage>();
    ComponentTypes::Register<MeleeWeaponEnemy>();
    // Destroy, DestroyAutomatically and LaserDamage share a header, but none derives from another
    // and each has its own Reflect, so each is registered separately.
    ComponentTypes::Register<Destroy>();
    ComponentTypes::Register<DestroyAutomatically>();
    ComponentTypes::Register<LaserDamage>();
    ComponentTypes::Register<AreaHazardEffect>();
    ComponentTypes::Register<BeamEffect>();
    ComponentTypes::Register<MoveTowardsTarget>();
    ComponentTypes::Register<DamagePopup>();
}

}  // namespace quiverfall
