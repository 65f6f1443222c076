// The fields and methods of the hero's components, by the names the scene and templates use.
#include "game/player/PlayerTypes.h"

#include "engine/content/Content.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

void PlayerController::Reflect(qf::TypeBuilder<PlayerController>& t) {
    t.Field("_speed", &PlayerController::_speed).Field("stoppingDistance", &PlayerController::stoppingDistance);
}

void PlayerAnimationController::Reflect(qf::TypeBuilder<PlayerAnimationController>& t) {
    t.Field("anim", &PlayerAnimationController::anim)
        .Method("PlayKick", &PlayerAnimationController::PlayKick)
        .Method("AttackSpeedIncrease", &PlayerAnimationController::AttackSpeedIncrease);
}

void PlayerSounds::Reflect(qf::TypeBuilder<PlayerSounds>& t) {
    t.Field("effectsSource", &PlayerSounds::effectsSource)
        .Field("footStepSource", &PlayerSounds::footStepSource)
        .Field("footSteps", &PlayerSounds::footSteps)
        .Field("HitSound", &PlayerSounds::HitSound)
        .Field("DeathSound", &PlayerSounds::DeathSound)
        .Field("attackSound", &PlayerSounds::attackSound)
        .Field("powerUpStop", &PlayerSounds::powerUpStop)
        .Field("coinsCollected", &PlayerSounds::coinsCollected)
        .Field("foundAngle", &PlayerSounds::foundAngle)
        .Field("victory", &PlayerSounds::victory)
        .Field("uiClickSound", &PlayerSounds::uiClickSound)
        .Field("pannelOpenSwish", &PlayerSounds::pannelOpenSwish)
        .Method("PlayClickSound", &PlayerSounds::PlayClickSound);
}

void PlayerAbilities::Reflect(qf::TypeBuilder<PlayerAbilities>& t) {
    t.Field("abilityCanvas", &PlayerAbilities::abilityCanvas)
        .Field("isFreezingArrow", &PlayerAbilities::isFreezingArrow)
        .Method("canvasOn", &PlayerAbilities::canvasOn)
        .Method("Delay", &PlayerAbilities::Delay);
}

void PlayerHealthEffects::Reflect(qf::TypeBuilder<PlayerHealthEffects>& t) {
    t.Field("isDead", &PlayerHealthEffects::isDead);
}

void IdentifyEnemy::Reflect(qf::TypeBuilder<IdentifyEnemy>& t) { t.Field("attackRange", &IdentifyEnemy::attackRange); }

void RegisterPlayerTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<PlayerController>();
    ComponentTypes::Register<PlayerAnimationController>();
    ComponentTypes::Register<PlayerSounds>();
    ComponentTypes::Register<PlayerAbilities>();
    ComponentTypes::Register<IdentifyEnemy>();
    ComponentTypes::Register<PlayerHealthEffects>();
}

}  // namespace quiverfall
