// The fields and methods of the enemies' components, by the names enemy templates use.
#include "game/enemies/EnemyTypes.h"

#include "engine/content/Content.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyParticles.h"

namespace quiverfall {

void EnemyHealthController::Reflect(qf::TypeBuilder<EnemyHealthController>& t) {
    t.Field("glowIndicator", &EnemyHealthController::glowIndicator)
        .Field("totalHealth", &EnemyHealthController::totalHealth)
        .Method("HitEffect", &EnemyHealthController::HitEffect)
        .Method("IndicatesEnemy", &EnemyHealthController::IndicatesEnemy)
        .Method("DeactivateIndicator", &EnemyHealthController::DeactivateIndicator);
}

void EnemyAnimationController::Reflect(qf::TypeBuilder<EnemyAnimationController>& t) {
    t.Field("dead", &EnemyAnimationController::dead);
}

void EnemyParticles::Reflect(qf::TypeBuilder<EnemyParticles>& t) { t.Field("freezeSpell", &EnemyParticles::freezeSpell); }

void RegisterEnemyTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<EnemyHealthController>();
    ComponentTypes::Register<EnemyAnimationController>();
    ComponentTypes::Register<EnemyParticles>();
}

}  // namespace quiverfall
