// Registers the level core's components and the checks of the level and stage files; each
// component declares its fields beside its class.
#include "game/core/CoreTypes.h"

#include "engine/content/Content.h"
#include "game/core/BreakTheDoor.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelClearTrigger.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelTemplates.h"
#include "game/core/PlateformController.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/ontriggerAction.h"
#include "game/core/triggeraction.h"

namespace quiverfall {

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
