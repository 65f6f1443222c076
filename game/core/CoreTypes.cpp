// The fields and methods of the level core's components and of the level records, by the names
// level templates use.
#include "game/core/CoreTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/BreakTheDoor.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameContent.h"
#include "game/core/GameManager.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelTemplates.h"
#include "game/core/PlateformController.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/ontriggerAction.h"
#include "game/core/triggeraction.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"

namespace quiverfall {

// ---- level records ---------------------------------------------------------------------------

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

// ---- level components ------------------------------------------------------------------------

void LevelManager::Reflect(qf::TypeBuilder<LevelManager>& t) {
    t.Field("difficultyLevel", &LevelManager::difficultyLevel)
        .Field("levelsData", &LevelManager::levelsData)
        .Field("haveAbilities", &LevelManager::haveAbilities)
        .Field("allPlayerAbilities", &LevelManager::allPlayerAbilities)
        .Field("isAngleLevel", &LevelManager::isAngleLevel)
        .Field("currentPlatform", &LevelManager::currentPlatform)
        .Field("currentPlatformIndex", &LevelManager::currentPlatformIndex)
        .Field("effectSpeed", &LevelManager::effectSpeed)
        .Method("InvokeEnemies", &LevelManager::InvokeEnemies)
        .Method("PlayerDestination", &LevelManager::PlayerDestination)
        .Method("DelayForDestination", &LevelManager::DelayForDestination)
        .Method("FloatAndMoveTowardsPlayer", &LevelManager::FloatAndMoveTowardsPlayer)
        .Method("fill", &LevelManager::fill)
        .Method("TriggerWhiteScreen", &LevelManager::TriggerWhiteScreen);
}

void PlateformController::Reflect(qf::TypeBuilder<PlateformController>& t) {
    t.Method("RemoveFromList", &PlateformController::RemoveFromList);
}

void BreakTheDoor::Reflect(qf::TypeBuilder<BreakTheDoor>& t) {
    t.Field("doorRigidbody", &BreakTheDoor::doorRigidbody)
        .Field("_minForce", &BreakTheDoor::_minForce)
        .Field("_maxForce", &BreakTheDoor::_maxForce)
        .Field("doorMovementDelay", &BreakTheDoor::doorMovementDelay)
        .Field("audioSourceKick", &BreakTheDoor::audioSourceKick)
        .Field("audioSourceGates", &BreakTheDoor::audioSourceGates)
        .Method("DoorMovement", &BreakTheDoor::DoorMovement);
}

void LevelClearTrigger::Reflect(qf::TypeBuilder<LevelClearTrigger>& t) {
    t.Field("playerTarget", &LevelClearTrigger::playerTarget);
}

void triggeraction::Reflect(qf::TypeBuilder<triggeraction>& t) {
    t.Field("door", &triggeraction::door);
}

void ontriggerAction::Reflect(qf::TypeBuilder<ontriggerAction>& t) {
    t.Field("particle", &ontriggerAction::particle);
}

// ---- scene components ------------------------------------------------------------------------

void GameManager::Reflect(qf::TypeBuilder<GameManager>& t) {
    t.Field("levelLoader", &GameManager::levelLoader)
        .Field("playerPrefManager", &GameManager::playerPrefManager)
        .Field("enemyWaveManager", &GameManager::enemyWaveManager)
        .Field("hudManager", &GameManager::hudManager)
        .Field("playerSounds", &GameManager::playerSounds)
        .Field("player", &GameManager::player)
        .Field("playerArrowPoint", &GameManager::playerArrowPoint)
        .Field("revivePanel", &GameManager::revivePanel)
        .Field("effectSource", &GameManager::effectSource)
        .Field("levelNum", &GameManager::levelNum)
        .Field("levelNumBar", &GameManager::levelNumBar)
        .Field("stageText", &GameManager::stageText)
        .Field("testLevelText", &GameManager::testLevelText)
        .Field("levelProgression", &GameManager::levelProgression)
        .Field("cam", &GameManager::cam)
        .Field("camPortrate", &GameManager::camPortrate)
        .Field("camSize", &GameManager::camSize)
        .Field("speedValue", &GameManager::speedValue)
        .Field("camSettings", &GameManager::camSettings)
        .Field("attackSpeedValue", &GameManager::attackSpeedValue)
        .Method("Restart", &GameManager::Restart)
        .Method("RestartReset", &GameManager::RestartReset)
        .Method("DeletePref", &GameManager::DeletePref)
        .Method("TimeScale", &GameManager::TimeScale)
        .Method("Plus", &GameManager::Plus)
        .Method("Minuis", &GameManager::Minuis)
        .Method("IncreaseSize", &GameManager::IncreaseSize)
        .Method("DecreaseSize", &GameManager::DecreaseSize)
        .Method("UpdateCamAngle", &GameManager::UpdateCamAngle)
        .Method("CameraTransition", &GameManager::CameraTransition)
        .Method("IncreaseSpeed", &GameManager::IncreaseSpeed)
        .Method("DecreaseSpeed", &GameManager::DecreaseSpeed)
        .Method("UpdateTexture", &GameManager::UpdateTexture)
        .Method("CamSettings", &GameManager::CamSettings)
        .Method("ShakeCamera", &GameManager::ShakeCamera)
        .Method("ShowRevivePanel", &GameManager::ShowRevivePanel);
}

void EnemyWaveManager::Reflect(qf::TypeBuilder<EnemyWaveManager>& t) {
    t.Method("CheckAndHandleGates", &EnemyWaveManager::CheckAndHandleGates)
        .Method("CheckAndHandleLevelClear", &EnemyWaveManager::CheckAndHandleLevelClear);
}

void RegisterCoreTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<EventHandler>();
    ComponentTypes::Register<PlayerPrefManager>();
    ComponentTypes::Register<GameManager>();
    ComponentTypes::Register<LevelManager>();
    ComponentTypes::Register<EnemyWaveManager>();
    ComponentTypes::Register<PlateformController>();
    ComponentTypes::Register<BreakTheDoor>();
    ComponentTypes::Register<LevelClearTrigger>();
    ComponentTypes::Register<triggeraction>();
    ComponentTypes::Register<ontriggerAction>();
    // The asset check builds each level and also asks whether it has what a level needs.
    qf::RegisterValidator("LevelsNew", CheckLevelFile);
    qf::RegisterValidator("config/stages.json", CheckStagesFile);
}

}  // namespace quiverfall
