// Registers the hero's components, its state hook and the arrows' layer; each component declares
// its fields and the rules a hero template must meet beside its class.
#include "game/player/PlayerTypes.h"

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/player/AbilityTypes.h"
#include "game/player/ArrowState.h"
#include "game/player/BouncyArrow.h"
#include "game/player/BulletAttack.h"
#include "game/player/BulletEffects.h"
#include "game/player/CameraFollow.h"
#include "game/player/DampingController.h"
#include "game/player/FootstepsSounds.h"
#include "game/player/HealthTypes.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"
#include "game/player/SimpleCameraFollow.h"
#include "game/player/WallDetection.h"
#include "game/player/zoom.h"

namespace quiverfall {

// Makes the hero's component types known to the engine, and has to run before a scene or template
// that names them is loaded. A new component needs a Reflect function and a line here; with the
// function alone, its type stays unknown.
void RegisterPlayerTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerController>();
    ComponentTypes::Register<PlayerAnimationController>();
    ComponentTypes::Register<WallDetection>();
    ComponentTypes::Register<FootstepsSounds>();
    ComponentTypes::Register<PlayerSounds>();
    // The ability components are registered as a group by their own function, and the health
    // components likewise two lines below, so neither group is repeated in this list.
    RegisterAbilityTypes();
    ComponentTypes::Register<IdentifyEnemy>();
    RegisterHealthTypes();
    ComponentTypes::Register<BulletAttack>();
    ComponentTypes::Register<BulletEffects>();
    ComponentTypes::Register<BouncyArrow>();
    ComponentTypes::Register<ArrowState>();
    ComponentTypes::Register<CameraFollow>();
    ComponentTypes::Register<SimpleCameraFollow>();
    ComponentTypes::Register<DampingController>();
    ComponentTypes::Register<zoom>();
    // PlayerBehaviour is a state hook and not a component, so it goes into a different registry,
    // under a name written out here. That string is the link to the data and must stay the same if
    // the class is renamed.
    qf::StateHooks::Register<PlayerBehaviour>("PlayerBehaviour");
    // The layer the arrow templates fly on; the gameplay scene keeps it off the hero's.
    qf::Layers::Define("Arrow");
}

}  // namespace quiverfall
