// The level records' fields, by the names level templates use.
#include "game/core/LevelData.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Binds the fields of the four level records to the names that templates write, so loading a level
// can fill them. The records nest: a level holds one enemy list per difficulty, a list holds
// waves, and a wave holds enemy entries, so each binding relies on that of the record inside it.
// These strings are part of the content format, so changing one means changing the templates with
// it.
void EnemyData::Reflect(qf::TypeBuilder<EnemyData>& t) {
    t.Field("enemyType", &EnemyData::enemyType)
        .Field("enemiesPrefab", &EnemyData::enemiesPrefab)
        .Field("enemiesPositions", &EnemyData::enemiesPositions)
        .Field("health", &EnemyData::health)
        .Field("minAttack", &EnemyData::minAttack)
        .Field("maxAttack", &EnemyData::maxAttack)
        .Field("attackRange", &EnemyData::attackRange)
        .Field("followRange", &EnemyData::followRange)
        .Field("petrollingPoint", &EnemyData::petrollingPoint);
}

void WaveData::Reflect(qf::TypeBuilder<WaveData>& t) {
    t.Field("wave", &WaveData::wave).Field("enemies", &WaveData::enemies);
}

void EnemiesData::Reflect(qf::TypeBuilder<EnemiesData>& t) {
    t.Field("name", &EnemiesData::name)
        .Field("waveData", &EnemiesData::waveData)
        .Field("difficultyLevel", &EnemiesData::difficultyLevel);
}

// numOfEnemies is filled with the authored total, but LevelManager lowers that same field at run
// time, so it holds the total only until the first death.
void LevelsData::Reflect(qf::TypeBuilder<LevelsData>& t) {
    t.Field("enemiesData", &LevelsData::enemiesData)
        .Field("playerPosition", &LevelsData::playerPosition)
        .Field("playerTargetPos", &LevelsData::playerTargetPos)
        .Field("Gate", &LevelsData::Gate)
        .Field("numOfEnemies", &LevelsData::numOfEnemies)
        .Field("levelClearTrigger", &LevelsData::levelClearTrigger)
        .Field("arrowStopper", &LevelsData::arrowStopper)
        .Field("PlatformOneEnemiesWaves", &LevelsData::PlatformOneEnemiesWaves)
        .Field("PlatformTwoEnemiesWaves", &LevelsData::PlatformTwoEnemiesWaves)
        .Field("PlatformThreeEnemiesWaves", &LevelsData::PlatformThreeEnemiesWaves)
        .Field("levelState", &LevelsData::levelState)
        .Field("enemyWave", &LevelsData::enemyWave);
}

}  // namespace quiverfall
