// The fields and methods of the enemies' components, by the names enemy templates use.
#include "game/enemies/EnemyTypes.h"

#include "engine/content/Content.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemiesBehaviour.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyStateManager.h"
#include "game/screens/CoinsManager.h"
#include "game/screens/HealthBarHandler.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

void EnemyHealthController::Reflect(qf::TypeBuilder<EnemyHealthController>& t) {
    t.Field("forceAdd", &EnemyHealthController::forceAdd)
        .Field("knockDownTime", &EnemyHealthController::knockDownTime)
        .Field("glowIndicator", &EnemyHealthController::glowIndicator)
        .Field("enemyParticles", &EnemyHealthController::enemyParticles)
        .Field("totalHealth", &EnemyHealthController::totalHealth)
        .Field("deadTime", &EnemyHealthController::deadTime)
        .Field("rb", &EnemyHealthController::rb)
        .Field("healthBar", &EnemyHealthController::healthBar)
        .Field("offset", &EnemyHealthController::offset)
        .Field("duration", &EnemyHealthController::duration)
        .Field("coinsManager", &EnemyHealthController::coinsManager)
        .Field("targetScale", &EnemyHealthController::targetScale)
        .Method("HitEffect", &EnemyHealthController::HitEffect)
        .Method("IndicatesEnemy", &EnemyHealthController::IndicatesEnemy)
        .Method("DeactivateIndicator", &EnemyHealthController::DeactivateIndicator)
        .Method("DestroyCannon", &EnemyHealthController::DestroyCannon)
        .Method("ScaleEnemy", &EnemyHealthController::ScaleEnemy)
        .Method("DeActiveEnemy", &EnemyHealthController::DeActiveEnemy)
        .Method("DeathParticle", &EnemyHealthController::DeathParticle)
        .Method("KinematicEnable", &EnemyHealthController::KinematicEnable);
}

void EnemyAnimationController::Reflect(qf::TypeBuilder<EnemyAnimationController>& t) {
    t.Field("anim", &EnemyAnimationController::anim)
        .Field("dead", &EnemyAnimationController::dead)
        .Method("Idle", &EnemyAnimationController::Idle)
        .Method("Attack", &EnemyAnimationController::Attack)
        .Method("StopAttack", &EnemyAnimationController::StopAttack)
        .Method("Hit", &EnemyAnimationController::Hit)
        .Method("Walk", &EnemyAnimationController::Walk)
        .Method("Run", &EnemyAnimationController::Run)
        .Method("Death", &EnemyAnimationController::Death);
}

void EnemyParticles::Reflect(qf::TypeBuilder<EnemyParticles>& t) {
    t.Field("freezeSpell", &EnemyParticles::freezeSpell)
        .Field("hurt", &EnemyParticles::hurt)
        .Field("death", &EnemyParticles::death)
        .Field("spawn", &EnemyParticles::spawn)
        .Field("charge", &EnemyParticles::charge);
}

void EnemyStateManager::Reflect(qf::TypeBuilder<EnemyStateManager>& t) {
    t.Field("canPlayParticle", &EnemyStateManager::canPlayParticle)
        .Method("StartParticleCoroutine", &EnemyStateManager::StartParticleCoroutine);
}

void EnemiesBase::Reflect(qf::TypeBuilder<EnemiesBase>& t) {
    t.Field("enemiesType", &EnemiesBase::enemiesType)
        .Field("chasingState", &EnemiesBase::chasingState)
        .Field("attackingType", &EnemiesBase::attackingType)
        .Field("followRange", &EnemiesBase::followRange)
        .Field("attackRange", &EnemiesBase::attackRange)
        .Field("isDead", &EnemiesBase::isDead)
        .Field("startFollowAgain", &EnemiesBase::startFollowAgain)
        .Field("enemyName", &EnemiesBase::enemyName);
}

void EnemyDescription::Reflect(qf::TypeBuilder<EnemyDescription>& t) { t.Base<EnemiesBase>(); }

void EnemiesBehaviour::Reflect(qf::TypeBuilder<EnemiesBehaviour>& t) {
    t.Field("enemyRange", &EnemiesBehaviour::enemyRange)
        .Field("enemyAttack", &EnemiesBehaviour::enemyAttack)
        .Field("platformRange", &EnemiesBehaviour::platformRange)
        .Field("position", &EnemiesBehaviour::position);
}

void RegisterEnemyTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<EnemyHealthController>();
    ComponentTypes::Register<EnemyAnimationController>();
    ComponentTypes::Register<EnemyParticles>();
    ComponentTypes::Register<EnemyStateManager>();
    ComponentTypes::Register<EnemyDescription>();
}

}  // namespace quiverfall
