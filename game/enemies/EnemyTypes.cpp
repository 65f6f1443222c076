// Registers the enemies' components and the melee state hook; each component declares its
// fields beside its class.
#include "game/enemies/EnemyTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/enemies/EnemyStateManager.h"
#include "game/enemies/MeleeBehaviour.h"
#include "game/enemies/MeleeEnemiesBase.h"

namespace quiverfall {

// Enters the enemies' component classes and one animation-state hook in the engine's registries.
// The calls run straight through and return nothing, so a new component of this set needs its own
// line here before content can create it by name.
void RegisterEnemyTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<EnemyHealthController>();
    ComponentTypes::Register<EnemyAnimationController>();
    ComponentTypes::Register<EnemyParticles>();
    ComponentTypes::Register<EnemyStateManager>();
    ComponentTypes::Register<EnemyDescription>();
    ComponentTypes::Register<EnemyPetrolling>();
    ComponentTypes::Register<EnemyStateHandler>();
    ComponentTypes::Register<MeleeEnemies>();
    ComponentTypes::Register<HerculesMelee>();
    // Hooks have a registry of their own and are entered under a spelled-out name, which renaming
    // the class would not change.
    qf::StateHooks::Register<MeleeBehaviour>("MeleeBehaviour");
}

}  // namespace quiverfall
