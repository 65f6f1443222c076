// When the app-open ad is loaded and shown: at launch from the second launch on, and when the game
// comes back to the foreground. Its load, show and notices are the unit flow's.
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/device/RenderSettingsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

namespace {
void Direct(std::string_view text) {
    qf::PlatformLog::Info(text);
}
}  // namespace

// ---- the app-open block ------------------------------------------------------------------------

void AdmobAdsManager::UnBlockAppOpenAd() {
    Constant::canBlockAppOpenAd = false;
}

// Answers from the block flag alone; the active scene is not looked at. The flag goes up before a
// full-screen ad is shown, so coming back from that ad does not start an app-open ad on top of it.
bool AdmobAdsManager::CanShowAppOpenOnCurrentScene() {
    if (!Constant::canBlockAppOpenAd) return true;
    Logger::Log("appOpenAdBlocked");
    return false;
}

bool AdmobAdsManager::CanShowAppOpen() {
    return appOpenAd && appOpenAd->CanShowAd();
}

// Cancelling first leaves one timer from this method: a load due in 6 s followed by a call with 5
// leaves just the 5 s one.
void AdmobAdsManager::InvokeLoadAppOpenAd(float delay) {
    CancelInvoke("LoadAppOpenAd");
    Invoke("LoadAppOpenAd", delay, [this] { LoadAppOpenAd(); });
}

// ---- app-open loads ------------------------------------------------------------------------------

void AdmobAdsManager::LoadAppOpenAd() {
    Logger::Log("AppOpenLoading");
    // While a request routine is running, further calls are dropped, not queued. A showable ad
    // also ends the call, so nothing is reloaded needlessly.
    if (waitForAppOpenAdLoad) return;
    Logger::Log("waitForAppOpenAdLoad");
    if (CanShowAppOpen()) return;
    waitForAppOpenAdLoad = true;
    StartRoutine(AppOpenRequestRoutine());
}

qf::Routine AdmobAdsManager::AppOpenRequestRoutine() {
    // The request goes out after 1 s (3 s on a low-end device) and the guard is held 4 to 6 s
    // more: 5 to 7 s in all, or 7 to 9 s, unless a load succeeds earlier.
    co_await qf::WaitForSeconds(RenderSettingsManager::isLowEndDevice ? 3 : 1);
    RequestAppOpenAd();
    co_await qf::WaitForSeconds(qf::Random::Range(4.0f, 6.0f));
    waitForAppOpenAdLoad = false;
}

// ---- app-open shows ------------------------------------------------------------------------------

// Readiness is tested at 0, 0.5, ..., 2.5 s; the first launch only marks that it happened.
qf::Routine AdmobAdsManager::ShowAppOpenAdWhenAvaialable() {
    co_await qf::WaitForSeconds(0.5);
    RequestAppOpenAd();
    co_await qf::WaitForSeconds(0.5);
    qf::PreferenceStore& prefs = qf::PreferenceStore::Instance();
    // The first launch leaves here, but its ad has already been requested and can serve a later
    // return to the foreground.
    if (prefs.GetInt("ShowAppOpenAd") != 1) {
        prefs.SetInt("ShowAppOpenAd", 1);
        co_return;
    }
    float elapsed = 0;
    // Ends at the first ready test or after six waits of 0.5 s; with the two waits above, the show
    // is tried at the latest about 4 s after the start.
    while (elapsed < 3) {
        if (CanShowAppOpen()) break;
        co_await qf::WaitForSeconds(0.5);
        elapsed += 0.5f;
    }
    // Running out of time leads here too: ShowAppOpenAdIfAvailable deals with a missing ad itself
    // and may schedule a load.
    if (CanShowAppOpenOnCurrentScene()) ShowOnLaunchAd();
}

void AdmobAdsManager::ShowOnLaunchAd() {
    if (appOpenAdShown) return;
    ShowAppOpenAdIfAvailable();
    // Marks the attempt, not a displayed ad: it is set even when the show was refused, so the
    // launch show is not tried again.
    appOpenAdShown = true;
    qf::Time::SetTimeScale(1);
}

void AdmobAdsManager::OnAppStateChanged(qf::sdk::AppState state) {
    Logger::Log("OnAppStateChanged " + std::string(qf::sdk::ToString(state)));
    if (state != qf::sdk::AppState::Foreground || haltMultiForegroundCalls) return;
    if (!CanShowAppOpenOnCurrentScene()) return;
    // Time runs again unless the game itself holds it at 0 (the pause panel, the angel).
    if (qf::Time::TimeScale() != 0 || isTimeScaleChanged) qf::Time::SetTimeScale(1);
    // The frequency rule is consulted only on a low-end device that is low on memory; any other
    // device goes straight to the delayed show.
    if (RenderSettingsManager::LowEndDeviceOnLowMemory() && !AdFrequncyManager::CanShowAd())
        AdmobGA_Helper::LogGAEvent("Admob:AppOpenAd:ShowCallSkip");
    else
        Invoke("ShowAppOpenAdIfAvailable", 1, [this] { ShowAppOpenAdIfAvailable(); });
    // The show is due in 1 s and the halt is timed for 3 s, so a second return to the foreground 2
    // s after the first is ignored instead of queuing another show.
    haltMultiForegroundCalls = true;
    CancelInvoke("DisableHaltOnForegroundCalls");
    Invoke("DisableHaltOnForegroundCalls", 3, [this] { DisableHaltOnForegroundCalls(); });
}

// ---- the on-loading interstitial ------------------------------------------------------------------

void AdmobAdsManager::ShowOnLoadingAdWhenAvailable() {
    Direct("ShowOnLoadingAdWhenAvailable");
}

}  // namespace quiverfall
