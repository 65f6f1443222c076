// The authored content of a level: which enemies spawn where for each difficulty, the gates,
// the exit, the wave containers of up to three platforms and the level's shape.
//
// A level template (assets/LevelsNew/<name>.json) has the LevelManager on its root; every
// object below is reached by its path from the root. Its usual parts: the floor and walls
// (tagged "Floor" and "Wall"); per platform a watcher volume (a trigger with a
// PlateformController, tagged "Plateform") and inactive wave containers holding the spawn
// marks; the gates (a disabled trigger, a BreakTheDoor and the door's pieces as rigid bodies);
// the arrow stopper; and the exit, inactive, a trigger with a LevelClearTrigger. The enemy
// entries name enemy templates by resource path ("prefabs/Goblin").
#pragma once

#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/GameObject.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

enum class DifficultyLevel { Easy = 0, Medium = 1, Hard = 2, Tutorial = 3 };
enum class LevelState { singlePlatform = 0, multiPlatform = 1 };
enum class EnemyWaves { singleEnemyWave = 0, multipleEnemyWave = 1 };
QF_ENUM_NAMES(DifficultyLevel, Easy, Medium, Hard, Tutorial)
QF_ENUM_NAMES(LevelState, singlePlatform, multiPlatform)
QF_ENUM_NAMES(EnemyWaves, singleEnemyWave, multipleEnemyWave)

// One enemy to spawn. The ranged-enemy values are handed to a ranged enemy when it spawns;
// other enemies keep the values of their template.
struct EnemyData {
    static void Reflect(qf::TypeBuilder<EnemyData>& t);

    Enemy enemyType = Enemy::Goblin;  // kind tag only; nothing reads it
    qf::TemplateRef enemiesPrefab;    // "prefabs/<enemy>"
    // The spawn mark: the enemy becomes its child and takes its world position.
    qf::Handle<qf::Transform> enemiesPositions;
    // Handed to a ranged enemy only; the content check refuses it on any other kind.
    qf::Authored<int> health = 40;
    float minAttack = 2;  // seconds, bounds of the random wait before each ranged attack
    float maxAttack = 5;
    float attackRange = 12;
    float followRange = 0;
    std::vector<qf::Handle<qf::Transform>> petrollingPoint;
};

struct WaveData {
    static void Reflect(qf::TypeBuilder<WaveData>& t);

    qf::Handle<qf::GameObject> wave;  // the wave's container, for reading the level; not used
    std::vector<EnemyData> enemies;
};

// The enemy list of one difficulty.
struct EnemiesData {
    static void Reflect(qf::TypeBuilder<EnemiesData>& t);

    std::string name;
    std::vector<WaveData> waveData;
    DifficultyLevel difficultyLevel = DifficultyLevel::Easy;
};

struct LevelsData {
    static void Reflect(qf::TypeBuilder<LevelsData>& t);

    std::vector<EnemiesData> enemiesData;
    qf::Handle<qf::Transform> playerPosition;
    // Optional: where the hero walks by itself after being placed.
    qf::Handle<qf::Transform> playerTargetPos;
    std::vector<qf::Handle<qf::GameObject>> Gate;
    // Enemies still to be killed: authored as the level's total, lowered by one per death.
    int numOfEnemies = 0;
    qf::Handle<qf::GameObject> levelClearTrigger;
    qf::Handle<qf::GameObject> arrowStopper;
    std::vector<qf::Handle<qf::GameObject>> PlatformOneEnemiesWaves;
    std::vector<qf::Handle<qf::GameObject>> PlatformTwoEnemiesWaves;
    std::vector<qf::Handle<qf::GameObject>> PlatformThreeEnemiesWaves;
    LevelState levelState = LevelState::singlePlatform;
    EnemyWaves enemyWave = EnemyWaves::singleEnemyWave;
};

}  // namespace quiverfall
