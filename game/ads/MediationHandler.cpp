// The ad interface's convenience operations: a check or a delay around the ad manager's own.
#include "game/ads/MediationHandler.h"

#include "engine/core/Log.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneName.h"
#include "game/shared/Constant.h"

namespace quiverfall {

void MediationHandler::ShowAdOnLoadingWhenAvailable() {
    // The switch is read again at every call, so a change to it takes effect at the next request.
    if (!Constant::canShowGARemoteLoadingAd) {
        qf::PlatformLog::Info("Ads blocked from GA remote");
        return;
    }
    ShowOnLoadingAdWhenAvailable();
}

// The name is taken by value and moved on, because the routine still needs it long after this call
// has returned.
void MediationHandler::ShowOptimizediAD(float delay, std::string skipMenuName) {
    StartRoutine(ShowOptimizediADWithDelay(delay, std::move(skipMenuName)));
}

qf::Routine MediationHandler::ShowOptimizediADWithDelay(float waitTime, std::string skipMenuName) {
    co_await qf::WaitForSecondsRealtime(0.5);
    // The scene is tested before each half-second step: a waitTime of 2 gives tests at waited = 0,
    // 0.5, 1 and 1.5, which is 0.5 to 2 s after the call. With 0 or less no test runs and nothing
    // is shown or reported.
    float waited = 0;
    while (waited < waitTime) {
        // This game's loading scene and menu.
        const std::string& scene = qf::Engine::Current().Scenes().ActiveSceneName();
        if (scene == SceneNameText(SceneName::Loading) || scene == SceneNameText(SceneName::DuskmarchMainMenu)) {
            // The cooldown only counts on a low-end device that is short of memory; elsewhere the
            // ad is requested without asking AdFrequncyManager.
            if (!RenderSettingsManager::LowEndDeviceOnLowMemory() || AdFrequncyManager::CanShowAd())
                ShowAd();
            else
                AdmobGA_Helper::LogGAEvent("Admob:iAd:" + skipMenuName);
            // One attempt per call: a skipped ad also ends the wait.
            break;
        }
        waited += 0.5f;
        co_await qf::WaitForSecondsRealtime(0.5);
    }
    co_await qf::WaitForSecondsRealtime(1);
}

void MediationHandler::ShowPHCrossPromotion() {
    if (Constant::isInternetReachable() && !IsInterstitialAdReady())
        AdmobGA_Helper::LogGAEvent("CrossPromotion:VelmoraCP:Show");
}

void MediationHandler::ClosePHCrossPromotion() {
    AdmobGA_Helper::LogGAEvent("CrossPromotion:VelmoraCP:Close");
}

}  // namespace quiverfall
