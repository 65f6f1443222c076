// The mediation networks' consent setters on the consent SDK, and the ad manager's part: the
// adapters it reported ready, and the flag they last got.
#include "game/ads/MediationConsent.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/shared/Logger.h"
#include "sdk/consent/ConsentService.h"

namespace quiverfall {

bool MediationConsent::ConsentFlag() {
    const qf::sdk::ConsentService* sdk = qf::sdk::ConsentService::Find();
    return sdk && sdk->CanRequestAds();
}

bool MediationConsent::Send(const std::string& className, bool flag) {
    // Reached from the ad SDK's frame phase, where no service may be added: without a consent
    // SDK there are no network setters, only the reports.
    qf::sdk::ConsentService* sdk = qf::sdk::ConsentService::Find();
    // Case-sensitive, and the first match wins: a name with both "corvana" and "applovin" is Corvana's.
    if (className.find("corvana") != std::string::npos) {
        if (sdk) sdk->SetCorvanaMetaData("gdpr.consent", flag);
        if (sdk) sdk->SetCorvanaMetaData("privacy.consent", flag);
        Logger::Log("ZQ >> CorvanaAds consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:CorvanaAds");
    } else if (className.find("applovin") != std::string::npos) {
        if (sdk) sdk->SetAppLovinHasUserConsent(flag);
        Logger::Log("ZQ >> Applovin consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:AppLovin");
    } else if (className.find("ironsource") != std::string::npos) {
        if (sdk) sdk->SetIronSourceConsent(flag);
        Logger::Log("ZQ >> IronSource consent is send");
        AdmobGA_Helper::LogGAEvent("Admob:Consent:IronSource");
    } else {
        return false;
    }
    return true;
}

void MediationConsent::OutcomeChanged() {
    if (auto* ads = dynamic_cast<AdmobAdsManager*>(MediationHandler::Instance.Get())) ads->RefreshMediationConsent();
}

void AdmobAdsManager::MediationAdapterConsent(const std::string& className) {
    qf::PlatformLog::Info("ZQ >> Admob Class Name " + className);
    const bool flag = MediationConsent::ConsentFlag();
    if (!MediationConsent::Send(className, flag)) return;
    consentAdapters.push_back(className);
    sentConsentFlag = flag;
}

void AdmobAdsManager::RefreshMediationConsent() {
    const bool flag = MediationConsent::ConsentFlag();
    if (consentAdapters.empty() || flag == sentConsentFlag) return;
    sentConsentFlag = flag;
    for (const std::string& className : consentAdapters) MediationConsent::Send(className, flag);
}

}  // namespace quiverfall
