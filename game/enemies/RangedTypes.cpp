// Registers the ranged enemies' and the boss's components and their state hooks; each component
// declares its fields and the rules its values must meet beside its class.
#include "game/enemies/RangedTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/enemies/CrackController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/Goblin.h"
#include "game/enemies/GoblinBehaviourAnim.h"
#include "game/enemies/Hercules.h"
#include "game/enemies/HerculesBehaviour.h"
#include "game/enemies/ThrowProjectile.h"
#include "game/enemies/Valkyr.h"
#include "game/enemies/ValkyrBehaviour.h"

namespace quiverfall {

// ProjectileEnemiesBase has no line of its own, because it takes part only as the base of the four
// enemy types.
void RegisterRangedTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<Goblin>();
    ComponentTypes::Register<Hercules>();
    ComponentTypes::Register<EnemyController>();
    ComponentTypes::Register<Valkyr>();
    ComponentTypes::Register<CrackController>();
    ComponentTypes::Register<ThrowProjectile>();
    // Hooks are registered under an explicit string, where the components above pass only their
    // type. The string has to stay the same even if the class is renamed.
    qf::StateHooks::Register<HerculesBehaviour>("HerculesBehaviour");
    qf::StateHooks::Register<GoblinBehaviourAnim>("GoblinBehaviourAnim");
    qf::StateHooks::Register<ValkyrBehaviour>("ValkyrBehaviour");
}

}  // namespace quiverfall
