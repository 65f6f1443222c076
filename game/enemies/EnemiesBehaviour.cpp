// The authored range and attack description's fields, by the names templates use.
#include "game/enemies/EnemiesBehaviour.h"

#include "engine/content/Content.h"

namespace quiverfall {

void EnemiesBehaviour::Reflect(qf::TypeBuilder<EnemiesBehaviour>& t) {
    t.Field("enemyRange", &EnemiesBehaviour::enemyRange)
        .Field("enemyAttack", &EnemiesBehaviour::enemyAttack)
        .Field("platformRange", &EnemiesBehaviour::platformRange)
        .Field("position", &EnemiesBehaviour::position);
}

}  // namespace quiverfall
