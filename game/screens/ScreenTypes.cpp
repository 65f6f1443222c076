// Registers the screens' components (HUD, loader, revive panel, coins); each declares its fields
// beside its class.
#include "game/screens/ScreenTypes.h"

#include "engine/content/Content.h"
#include "game/screens/CoinBurst.h"
#include "game/screens/CoinsManager.h"
#include "game/screens/HealthBarHandler.h"
#include "game/screens/HudManager.h"
#include "game/screens/LerpToTarget.h"
#include "game/screens/MainMenu.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/SendBacktoscene.h"
#include "game/screens/SoundManager.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/WorldToCanvasPosition.h"

namespace quiverfall {

// Hands twelve component classes to the engine's type registry, one Register call for each. A
// further screen component needs its own call here and its header among the includes.
void RegisterScreenTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<HudManager>();
    ComponentTypes::Register<TutorialManager>();
    ComponentTypes::Register<WorldToCanvasPosition>();
    // This type and the next work as a pair through the static SceneLoader::_SceneName:
    // LoadMainMenu writes the target there, and SendBacktoscene reads it, replacing it with the
    // menu when it is empty or names no scene.
    ComponentTypes::Register<SceneLoader>();
    ComponentTypes::Register<SendBacktoscene>();
    ComponentTypes::Register<MainMenu>();
    ComponentTypes::Register<ReviveScript>();
    ComponentTypes::Register<LerpToTarget>();
    ComponentTypes::Register<HealthBarHandler>();
    ComponentTypes::Register<CoinsManager>();
    ComponentTypes::Register<CoinBurst>();
    ComponentTypes::Register<SoundManager>();
}

}  // namespace quiverfall
