// One registration of the game's component types, folder by folder.
#include "game/scenes/GameplayTypes.h"

#include "game/ads/AdsTypes.h"
#include "game/core/CoreTypes.h"
#include "game/device/DeviceTypes.h"
#include "game/enemies/EnemyTypes.h"
#include "game/enemies/RangedTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/screens/ScreenTypes.h"

namespace quiverfall {

void RegisterGameplayTypes() {
    RegisterCoreTypes();
    RegisterScreenTypes();
    RegisterPlayerTypes();
    RegisterEnemyTypes();
    RegisterRangedTypes();
    RegisterDeviceTypes();
    RegisterAdsTypes();
}

}  // namespace quiverfall
