// Registers the consent components; each declares its fields beside its class.
#include "game/ads/AdsTypes.h"

#include "engine/content/Content.h"
#include "game/ads/CCPAHandler.h"
#include "game/ads/UMPConsentManager.h"

namespace quiverfall {

void RegisterAdsTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<CCPAHandler>();
    ComponentTypes::Register<UMPConsentManager>();
}

}  // namespace quiverfall
