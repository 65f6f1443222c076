// The enemy description's fields, by the names enemy templates use.
#include "game/enemies/EnemiesBase.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Ties the members of the enemy description to the names its templates store; a name changed here
// no longer matches the templates that use it.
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

// Registers the base list alone, since the derived class adds no fields.
void EnemyDescription::Reflect(qf::TypeBuilder<EnemyDescription>& t) {
    t.Base<EnemiesBase>();
}

}  // namespace quiverfall
