// An authored description of how an enemy ranges and attacks; no behaviour reads it.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Math.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

struct EnemiesBehaviour {
    EnemyType enemyRange = EnemyType::none;
    Attack enemyAttack = Attack::Melee;
    PlatformRange platformRange = PlatformRange::SinglePlatform;
    qf::Vector3 position{0};
    static void Reflect(qf::TypeBuilder<EnemiesBehaviour>& t);
};

}  // namespace quiverfall
