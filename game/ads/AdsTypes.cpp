// The fields of the consent components, by the names scenes use.
#include "game/ads/AdsTypes.h"

#include "engine/content/Content.h"
#include "game/ads/CCPAHandler.h"
#include "game/ads/UMPConsentManager.h"

namespace quiverfall {

void CCPAHandler::Reflect(qf::TypeBuilder<CCPAHandler>& t) {
    t.Field("splashItems", &CCPAHandler::splashItems).Method("ShowSplashItems", &CCPAHandler::ShowSplashItems);
}

void UMPConsentManager::Reflect(qf::TypeBuilder<UMPConsentManager>& t) {
    t.Field("testDeviceHashedIds", &UMPConsentManager::testDeviceHashedIds)
        .Method("GetConsent", &UMPConsentManager::GetConsent);
}

void RegisterAdsTypes() {
    using qf::ComponentTypes;
    ComponentTypes::Register<CCPAHandler>();
    ComponentTypes::Register<UMPConsentManager>();
}

}  // namespace quiverfall
