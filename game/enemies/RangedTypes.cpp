// The fields and methods of the ranged enemies' and the boss's components, by the names their
// templates use, and the rules their values must meet.
#include "game/enemies/RangedTypes.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "game/enemies/CrackController.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/enemies/EnemyStateManager.h"
#include "game/enemies/Goblin.h"
#include "game/enemies/GoblinBehaviourAnim.h"
#include "game/enemies/Hercules.h"
#include "game/enemies/HerculesBehaviour.h"
#include "game/enemies/ThrowProjectile.h"
#include "game/enemies/Valkyr.h"
#include "game/enemies/ValkyrBehaviour.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

void ProjectileEnemiesBase::Reflect(qf::TypeBuilder<ProjectileEnemiesBase>& t) {
    t.Base<EnemyKindBase>()
        .Field("mainCameraObj", &ProjectileEnemiesBase::mainCameraObj)
        .Field("meshRenderer", &ProjectileEnemiesBase::meshRenderer)
        .Field("enemyAlertType", &ProjectileEnemiesBase::enemyAlertType)
        .Field("minTime", &ProjectileEnemiesBase::minTime)
        .Field("maxTime", &ProjectileEnemiesBase::maxTime)
        .Field("time", &ProjectileEnemiesBase::time)
        .Field("speed", &ProjectileEnemiesBase::speed)
        .Field("customVelocity", &ProjectileEnemiesBase::customVelocity)
        .Field("bullet", &ProjectileEnemiesBase::bullet)
        .Field("projectileIdentifier", &ProjectileEnemiesBase::projectileIdentifier)
        .Field("shootPoints", &ProjectileEnemiesBase::shootPoints)
        .Field("enemyParticles", &ProjectileEnemiesBase::enemyParticles)
        .Field("petrollingPointss", &ProjectileEnemiesBase::petrollingPointss)
        .Method("SetInitialReferences", &ProjectileEnemiesBase::SetInitialReferences)
        .Method("ShootRock", &ProjectileEnemiesBase::ShootRock)
        // The launch velocity divides by it.
        .Check("time", [](const ProjectileEnemiesBase& e) {
            return e.time > 0 ? std::string() : std::string("needs a flight time above 0");
        });
}

void Goblin::Reflect(qf::TypeBuilder<Goblin>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("delayBetweenSingleShot", &Goblin::delayBetweenSingleShot)
        .Field("delayBetweenShotsMultiple", &Goblin::delayBetweenShotsMultiple);
}

void Hercules::Reflect(qf::TypeBuilder<Hercules>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("delayBetweenSingleShot", &Hercules::delayBetweenSingleShot)
        .Field("delayBetweenShotsMultiple", &Hercules::delayBetweenShotsMultiple);
}

void EnemyController::Reflect(qf::TypeBuilder<EnemyController>& t) {
    t.Base<ProjectileEnemiesBase>().Field("sciFiBeamScript", &EnemyController::sciFiBeamScript);
}

void Valkyr::Reflect(qf::TypeBuilder<Valkyr>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("sciFiBeamScript", &Valkyr::sciFiBeamScript)
        .Field("delayBetweenShotsMultiple", &Valkyr::delayBetweenShotsMultiple)
        .Field("delayBetweenSingleShot", &Valkyr::delayBetweenSingleShot)
        .Field("petrollingIndex", &Valkyr::petrollingIndex)
        .Field("pointStay", &Valkyr::pointStay)
        .Field("wayPointAgentSpeed", &Valkyr::wayPointAgentSpeed)
        .Method("ShootArrow", &Valkyr::ShootArrow)
        .Method("HitGround", &Valkyr::HitGround)
        .Method("MoveAttack", &Valkyr::MoveAttack);
}

void CrackController::Reflect(qf::TypeBuilder<CrackController>& t) {
    t.Field("crackPrefab", &CrackController::crackPrefab)
        .Field("position", &CrackController::position)
        .Field("scaleDuration", &CrackController::scaleDuration)
        .Method("DestroyCrack", &CrackController::DestroyCrack);
}

void ThrowProjectile::Reflect(qf::TypeBuilder<ThrowProjectile>& t) {
    t.Field("isCannon", &ThrowProjectile::isCannon)
        .Field("time", &ThrowProjectile::time)
        .Field("minTime", &ThrowProjectile::minTime)
        .Field("maxTime", &ThrowProjectile::maxTime)
        .Field("shootPoint", &ThrowProjectile::shootPoint)
        .Field("shootPointsForHercules", &ThrowProjectile::shootPointsForHercules)
        .Field("bulletPrefab", &ThrowProjectile::bulletPrefab)
        .Field("enemyStateManager", &ThrowProjectile::enemyStateManager)
        .Field("attackRange", &ThrowProjectile::attackRange)
        .Field("speed", &ThrowProjectile::speed)
        .Field("velocity", &ThrowProjectile::velocity)
        .Field("projectileIdentifier", &ThrowProjectile::projectileIdentifier)
        .Field("projectileType", &ThrowProjectile::projectileType)
        // The kind beside it chooses how it throws.
        .Check("EnemiesBase", [](const ThrowProjectile& p) {
            return p.gameObject->GetComponent<EnemiesBase>() ? std::string()
                                                             : std::string("needs an EnemiesBase kind beside it");
        });
}

void RegisterRangedTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<Goblin>();
    ComponentTypes::Register<Hercules>();
    ComponentTypes::Register<EnemyController>();
    ComponentTypes::Register<Valkyr>();
    ComponentTypes::Register<CrackController>();
    ComponentTypes::Register<ThrowProjectile>();
    qf::StateHooks::Register<HerculesBehaviour>("HerculesBehaviour");
    qf::StateHooks::Register<GoblinBehaviourAnim>("GoblinBehaviourAnim");
    qf::StateHooks::Register<ValkyrBehaviour>("ValkyrBehaviour");
}

}  // namespace quiverfall
