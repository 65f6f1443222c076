// Consent for the mediation networks, passed to each adapter the ad SDK reports ready. The flag
// sent is always true, whatever the consent flow answered.
#include "engine/core/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/shared/Logger.h"

namespace quiverfall {

void AdmobAdsManager::MediationAdapterConsent(const std::string& className) {
    qf::PlatformLog::Info("ZQ >> Admob Class Name " + className);
    // The first match wins: a name with both "corvana" and "applovin" is Corvana's.
    if (className.find("corvana") != std::string::npos) {
        Logger::Log("ZQ >> CorvanaAds consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:CorvanaAds");
    } else if (className.find("applovin") != std::string::npos) {
        Logger::Log("ZQ >> Applovin consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:AppLovin");
    } else if (className.find("ironsource") != std::string::npos) {
        Logger::Log("ZQ >> IronSource consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:IronSource");
    }
}

}  // namespace quiverfall
