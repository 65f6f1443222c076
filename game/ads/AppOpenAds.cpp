// The app-open ad (at launch from the second launch on, and when the game comes back to the
// foreground) and the on-loading interstitial, which reloads itself after every close.
#include "game/ads/AdmobAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/PreferenceStore.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Analytics.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneName.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

using qf::sdk::AdFailure;
using qf::sdk::AdFormat;

namespace {
void Direct(std::string_view text) { qf::PlatformLog::Info(text); }
// NewAdEvent applies no region rule of its own, so the requests and shows below test the region
// before they report anything.
void AdEvent(GAAdAction action, GAAdType type, std::string_view placement) {
    Analytics::NewAdEvent(action, type, "admob", placement);
}
constexpr const char* kTwice = "No-Ad Should be Called twice in the a second";
constexpr const char* kRegion = "ChinaGEO No-NewDesignEvent";
constexpr const char* kRemote = "Ads blocked from GA remote";
}  // namespace

// ---- the app-open block ------------------------------------------------------------------------

void AdmobAdsManager::UnBlockAppOpenAd() { Constant::canBlockAppOpenAd = false; }

// Answers from the block flag alone; the active scene is not looked at. The flag goes up before a
// full-screen ad is shown, so coming back from that ad does not start an app-open ad on top of it.
bool AdmobAdsManager::CanShowAppOpenOnCurrentScene() {
    if (!Constant::canBlockAppOpenAd) return true;
    Logger::Log("appOpenAdBlocked");
    return false;
}

// Asks the ad object, not appOpenAdStatus; with no ad held the first test ends it and the answer
// is false.
bool AdmobAdsManager::CanShowAppOpen() { return appOpenAd && appOpenAd->CanShowAd(); }

// Cancelling first leaves one timer from this method: a load due in 6 s followed by a call with 5
// leaves just the 5 s one.
void AdmobAdsManager::InvokeLoadAppOpenAd(float delay) {
    CancelInvoke("LoadAppOpenAd");
    Invoke("LoadAppOpenAd", delay, [this] { LoadAppOpenAd(); });
}

// ---- app-open loads ------------------------------------------------------------------------------

void AdmobAdsManager::RequestAppOpenAd() {
    // The region comes before every other test, so a blocked user causes no event and no load.
    // Neither this refusal nor the next sets a timer; a later caller has to ask again.
    if (Constant::ifUserGeoIsCN) {
        Direct(kRegion);
        return;
    }
    if (!Constant::canShowGARemoteAppOpenAd || !Constant::isAdmobInitialized) {
        Direct(kRemote);
        return;
    }
    if (UnitOff(currentAdMobIDs.APP_OPEN_AD_ID)) return;
    // One load at a time, and a loaded ad is kept: going on would destroy it further down. After
    // NoInventory or Closed a new request may pass.
    if (appOpenAdStatus == AdLoadingStatus::Loading || appOpenAdStatus == AdLoadingStatus::Loaded) {
        Direct("ad already loaded");
        return;
    }
    if (!RenderSettingsManager::CanServeAd()) {
        AdmobGA_Helper::LogGAEvent("Admob:AppOpenAd:CantLoadAd");
        Logger::Log("ZQ >> AdEvent:AppOpenAd:CantLoadAd");
        return;
    }
    // During the Loading scene the request is put off, not dropped. The timer goes through
    // LoadAppOpenAd, which adds its own wait of 1 or 3 s, so the next request comes about 7 s
    // later, or 9 s on a low-end device.
    if (qf::Engine::Current().Scenes().ActiveSceneName() == SceneNameText(SceneName::Loading)) {
        InvokeLoadAppOpenAd(6);
        return;
    }
    if (!Constant::isInternetReachable()) return;
    Logger::Log("ZQ >> Admob:AppOpenAd:LoadRequest");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::LoadAppOpenAd);
    AdEvent(GAAdAction::Request, GAAdType::OfferWall, "AppOpenAdPlacement");
    Logger::Log("ZQ >> AdEvent:AppOpenAd:Request");
    // The old ad goes only after all refusals above, so a refused request leaves it in place.
    DestroyAppOpenAd();
    // Set before Load, because the completion replaces it with Loaded or NoInventory; setting it
    // afterwards could overwrite that answer.
    appOpenAdStatus = AdLoadingStatus::Loading;
    Sdk().Load(AdFormat::AppOpen, currentAdMobIDs.APP_OPEN_AD_ID,
               Completion(&AdmobAdsManager::OnAppOpenLoaded, ++appOpenRequest));
}

void AdmobAdsManager::OnAppOpenLoaded(uint64_t request, Ad ad, std::optional<AdFailure> error) {
    // Each load carries its own number. If load 4 answers after load 5 has started, 4 is not 5:
    // its ad is destroyed here, since nobody will hold it, and the status and retry count stay as
    // they are for load 5.
    if (request != appOpenRequest) {
        if (ad) ad->Destroy();
        Logger::Log("ZQ >> Admob:AppOpenAd:StaleLoadDiscarded");
        return;
    }
    if (error || !ad) {  // no ad without an error is a failure with an empty text
        const std::string text = error ? error->message : std::string();
        Direct("app open ad failed to load an ad with error : " + text);
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AppOpenAdNoInventory);
        appOpenAdStatus = AdLoadingStatus::NoInventory;
        // Counts failures in a row: the third one waits Backoff(3), and a successful load sets the
        // count back to 0.
        appOpenRetryAttempt += 1;
        InvokeLoadAppOpenAd(Backoff(appOpenRetryAttempt));
        return;
    }
    appOpenAdStatus = AdLoadingStatus::Loaded;
    // Success releases the guard at once instead of leaving it to the end of
    // AppOpenRequestRoutine.
    waitForAppOpenAdLoad = false;
    AdmobGA_Helper::GA_Log(AdmobGAEvents::AppOpenAdLoaded);
    AdEvent(GAAdAction::Loaded, GAAdType::OfferWall, "AppOpenAdPlacement");
    appOpenAd = ad;
    // The listeners are attached in a main-thread step. The lambda captures this ad itself, so
    // they go to the right one even if appOpenAd has changed by then.
    OnMainThread([ad](AdmobAdsManager& m) { m.RegisterEventHandlers(ad); });
    appOpenRetryAttempt = 0;
}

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

void AdmobAdsManager::RegisterEventHandlers(const Ad& ad) {
    // Used only to compare identities, never dereferenced. Capturing the ad's own reference in its
    // listeners would let the ad keep itself alive. The handle reads as empty once the manager is
    // destroyed, so late events then do nothing.
    qf::sdk::FullScreenAd* self = ad.get();
    qf::Handle<AdmobAdsManager> manager(this);
    ad->OnAdImpressionRecorded.AddListener([] { Logger::Log("App open ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] { Logger::Log("App open ad was clicked."); });
    ad->OnAdFullScreenContentOpened.AddListener([manager] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        Logger::Log("App open ad full screen content opened.");
        m->isShowingAd = true;
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AppOpenAdDisplayed);
        AdEvent(GAAdAction::Show, GAAdType::OfferWall, "AppOpenAdPlacement");
    });
    ad->OnAdFullScreenContentClosed.AddListener([manager, self] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        // False when another ad has taken this one's place. The shared flags are still reset, but
        // the status and the clean-up timer belong to the newer ad and are left alone.
        const bool current = m->appOpenAd.get() == self;
        Logger::Log("App open ad full screen content closed.");
        Constant::canBlockAppOpenAd = false;
        m->isShowingAd = false;
        if (current) m->appOpenAdStatus = AdLoadingStatus::Closed;
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AppOpenAdClosed);
        isAdOpen = false;
        // The ad is destroyed 2 s later, not inside its own event. ClosedAppOpenAd then waits 5 s
        // and LoadAppOpenAd 1 or 3 s, so the next request comes about 8 or 10 s after the close.
        if (current) m->Invoke("ClosedAppOpenAd", 2, [m] { m->ClosedAppOpenAd(); });
        AdFrequncyManager::OnAdClosed();
        AdFrequncyManager::OnAdClosedAppOpen();
    });
    ad->OnAdFullScreenContentFailed.AddListener([manager, self](AdFailure failure) {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        Constant::canBlockAppOpenAd = false;
        m->isShowingAd = false;
        if (m->appOpenAd.get() == self) m->appOpenAdStatus = AdLoadingStatus::Closed;
        isAdOpen = false;
        // The failed ad is not destroyed here; it stays held until RequestAppOpenAd removes it
        // just before the next load.
        m->Invoke("LoadAppOpenAd", 5, [m] { m->LoadAppOpenAd(); });
        Logger::Log("App open ad failed to open full screen content with error : " + failure.message);
    });
}

void AdmobAdsManager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    Logger::Log("Destroying app open ad.");
    // Destroy ends the ad itself; reset only drops the manager's reference. The status is left to
    // the callers.
    appOpenAd->Destroy();
    appOpenAd.reset();
}

void AdmobAdsManager::ClosedAppOpenAd() {
    DestroyAppOpenAd();
    InvokeLoadAppOpenAd(5);
}

// ---- app-open shows ------------------------------------------------------------------------------

void AdmobAdsManager::ShowAppOpenAdIfAvailable() {
    // The same guard is tested and set by ShowOnLoadingAd, so the two kinds of ad are not started
    // right after each other.
    if (noAdShownCallInASecond) {
        Direct(kTwice);
        return;
    }
    if (Constant::canBlockAppOpenAd) {
        Logger::Log("appOpenAdBlocked");
        return;
    }
    if (Constant::ifUserGeoIsCN) {
        Direct(kRegion);
        return;
    }
    // A show asked for during a load is refused, not kept for when the load ends.
    if (!Constant::canShowGARemoteAppOpenAd || appOpenAdStatus == AdLoadingStatus::Loading ||
        !Constant::isAdmobInitialized) {
        Direct(kRemote);
        return;
    }
    Logger::Log("ZQ >> Admob:AppOpenAd:ShowCall");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::ShowAppOpenAd);
    if (!RenderSettingsManager::CanServeAd()) {
        isAdOpen = false;
        AdmobGA_Helper::LogGAEvent("Admob:AppOpenAd:CantServeAd");
        Logger::Log("ZQ >> AdEvent:AppOpenAd:CantServeAd");
        return;
    }
    if (isShowingAd) {
        Logger::Log("ZQ >> isShowingAd True");
        return;
    }
    if (!appOpenAd) {
        InvokeLoadAppOpenAd(5);
        Logger::Log("ZQ >> IsAdAvailable False");
        return;
    }
    // Both tests are needed: a closed ad is still held for 2 s until ClosedAppOpenAd runs, and its
    // status rules it out during that time.
    if (NotInCloseState(appOpenAdStatus) && appOpenAd->CanShowAd()) {
        Logger::Log("ZQ >> Admob:AppOpenAd:WillDisplay");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::AppOpenAdWillDisplay);
        // Raised before Show, so that app-state changes caused by the ad already find the block in
        // place. The closed and failed listeners lower it.
        Constant::canBlockAppOpenAd = true;
        GameWasPaused();
        isAdOpen = true;
        haltMultiForegroundCalls = true;
        NoAdShownCallInASecond();
        appOpenAd->Show();
        return;
    }
    isAdOpen = false;
    Logger::Log("App open ad is not ready yet.");
    InvokeLoadAppOpenAd(5);
}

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

bool AdmobAdsManager::IsOnLoadingAdReady() {
    // The pointer is tested first because the last test dereferences it. The status rules out an
    // ad that was closed but not yet destroyed.
    return onLoadingInterstitial && NotInCloseState(onLoadingAdStatus) && onLoadingInterstitial->CanShowAd();
}

void AdmobAdsManager::LoadOnLoadingAd() {
    if (Constant::ifUserGeoIsCN) {
        Direct(kRegion);
        return;
    }
    if (!hasLoadingAd || UnitOff(currentAdMobIDs.ADMOB_ONLOADING_INTERTITIAL_ID)) return;
    // These refusals set no timer: a ready ad needs no load, and a running load brings its own
    // answer.
    if (!Constant::isAdmobInitialized || IsOnLoadingAdReady() || onLoadingAdStatus == AdLoadingStatus::Loading) return;
    if (!RenderSettingsManager::CanServeAd()) {
        AdmobGA_Helper::LogGAEvent("Admob:OnLoadingAd:CantLoadAd");
        Logger::Log("ZQ >> AdEvent:OnLoadingAd:CantLoadAd");
        // Unlike the app-open request, this refusal tries again by itself, after a random 6 to 9
        // s, for as long as the device cannot serve ads.
        StartRoutine(LoadLoadingAdWithDelay(qf::Random::Range(6.0f, 9.0f)));
        return;
    }
    if (SceneLoadUnderWay()) {
        StartRoutine(LoadLoadingAdWithDelay(LowEndDelay(6, 9, 3)));
        return;
    }
    if (!Constant::isInternetReachable()) return;
    DestroyiLoadedAd();
    Logger::Log("ZQ >> Admob:onLoadingAd:LoadRequest");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::LoadOnLoadingAd);
    onLoadingAdStatus = AdLoadingStatus::Loading;
    AdEvent(GAAdAction::Request, GAAdType::Interstitial, "OnLoadingAdPlacement");
    Logger::Log("ZQ >> AdEvent:iAdLoading:Request");
    Sdk().Load(AdFormat::Interstitial, currentAdMobIDs.ADMOB_ONLOADING_INTERTITIAL_ID,
               Completion(&AdmobAdsManager::OnLoadingAdLoaded, ++onLoadingRequest));
}

void AdmobAdsManager::OnLoadingAdLoaded(uint64_t request, Ad ad, std::optional<AdFailure> error) {
    // The same rule as in OnAppOpenLoaded, with a counter of its own: a late answer must not touch
    // the newer load's state.
    if (request != onLoadingRequest) {
        if (ad) ad->Destroy();
        Logger::Log("ZQ >> Admob:onLoadingAd:StaleLoadDiscarded");
        return;
    }
    if (error || !ad) {
        const std::string text = error ? error->message : std::string();
        Direct("Interstitial ad failed to load an ad with error : " + text);
        // Kept for ShowOnLoadingAd, which turns it into the error of its failed-show event.
        // AdErrorOf compares the whole text, so it is stored without any prefix.
        latestOnLoadingError = text;
        onLoadingAdStatus = AdLoadingStatus::NoInventory;
        Logger::Log("ZQ >> Admob:onLoadingAd:NoInventory:" + text);
        AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdNoInventory);
        retryiLoadingAttempt += 1;
        // A low-end device waits 2 s longer: a backoff of 8 s would become 10 s.
        StartRoutine(LoadLoadingAdWithDelay(Backoff(retryiLoadingAttempt) + (RenderSettingsManager::isLowEndDevice ? 2 : 0)));
        return;
    }
    onLoadingAdStatus = AdLoadingStatus::Loaded;
    Logger::Log("ZQ >> Admob:onLoadingAd:Loaded");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdLoaded);
    AdEvent(GAAdAction::Loaded, GAAdType::Interstitial, "OnLoadingAdPlacement");
    Logger::Log("ZQ >> AdEvent:onLoadingAd:Loaded");
    retryiLoadingAttempt = 0;
    onLoadingInterstitial = ad;
    OnMainThread([ad](AdmobAdsManager& m) { m.RegisteriLoadingADEventHandlers(ad); });
}

// Several of these may be waiting at once. The extra ones end in LoadOnLoadingAd, which returns
// while a load is running or an ad is ready.
qf::Routine AdmobAdsManager::LoadLoadingAdWithDelay(float delay) {
    co_await qf::WaitForSeconds(delay);
    LoadOnLoadingAd();
}

// The callback runs when the ad opens, not when it closes. If no ad is shown it is dropped without
// being called, so the caller must not depend on it to continue.
void AdmobAdsManager::ShowOnLoadingAd(Callback callback) {
    if (Constant::ifUserGeoIsCN) {
        Direct(kRegion);
        return;
    }
    if (!hasLoadingAd) return;
    if (noAdShownCallInASecond) {
        Direct(kTwice);
        return;
    }
    Logger::Log("ZQ >> Admob:onLoadingAd:ShowCall");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::ShowOnLoadingAd);
    if (!Constant::isAdmobInitialized || onLoadingAdStatus == AdLoadingStatus::Loading) return;
    if (!RenderSettingsManager::CanServeAd()) {
        isAdOpen = false;
        AdmobGA_Helper::LogGAEvent("Admob:OnLoadingAd:CantServeAd");
        Logger::Log("ZQ >> AdEvent:OnLoadingAd:CantServeAd");
        return;
    }
    // Emptied first so that a callback from an earlier show cannot run with this ad. The new one
    // is stored before Show because the opened listener reads it.
    NotifyRewardFallback = {};
    if (IsOnLoadingAdReady()) {
        NoAdShownCallInASecond();
        Logger::Log("ZQ >> Admob:onLoadingAd:WillDisplay");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdWillDisplay);
        Constant::canBlockAppOpenAd = true;
        GameWasPaused();
        isAdOpen = true;
        if (callback) NotifyRewardFallback = std::move(callback);
        onLoadingInterstitial->Show();
        return;
    }
    Analytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "admob", "OnLoadingAdPlacement",
                          Analytics::AdErrorOf(latestOnLoadingError));
    Logger::Log("ZQ >> AdEvent:onLoadingAd:FailedShow");
    isAdOpen = false;
}

void AdmobAdsManager::ShowOnLoadingAdWhenAvailable() { Direct("ShowOnLoadingAdWhenAvailable"); }

void AdmobAdsManager::RegisteriLoadingADEventHandlers(const Ad& ad) {
    qf::sdk::FullScreenAd* self = ad.get();
    qf::Handle<AdmobAdsManager> manager(this);
    ad->OnAdImpressionRecorded.AddListener([] { Direct("Interstitial ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] {
        Logger::Log("ZQ >> Admob:onLoadingAd:Clicked");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdClicked);
        AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "OnLoadingAdPlacement");
        Logger::Log("ZQ >> AdEvent:onLoadingAd:LeaveApplication");
    });
    ad->OnAdFullScreenContentOpened.AddListener([] {
        Constant::canBlockAppOpenAd = true;
        Logger::Log("ZQ >> Admob:onLoadingAd:Displayed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdDisplayed);
        AdEvent(GAAdAction::Show, GAAdType::Interstitial, "OnLoadingAdPlacement");
        Logger::Log("ZQ >> AdEvent:onLoadingAd:Show");
        if (NotifyRewardFallback) NotifyRewardFallback();
    });
    ad->OnAdFullScreenContentClosed.AddListener([manager, self] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        const bool current = m->onLoadingInterstitial.get() == self;
        // The block outlasts the close by 2 s, so a foreground event that arrives as the ad goes
        // away still finds it set and starts no app-open ad.
        m->Invoke("UnBlockAppOpenAd", 2, [m] { m->UnBlockAppOpenAd(); });
        Logger::Log("ZQ >> Admob:onLoadingAd:Closed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::OnLoadingAdClosed);
        if (current) m->onLoadingAdStatus = AdLoadingStatus::Closed;
        Logger::Log("ZQ >> On Ad Closed");
        isAdOpen = false;
        if (current) m->Invoke("ClosediLoadedAd", 1, [m] { m->ClosediLoadedAd(); });
        AdFrequncyManager::OnAdClosed();
    });
    ad->OnAdFullScreenContentFailed.AddListener([manager, self](AdFailure failure) {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        m->Invoke("UnBlockAppOpenAd", 2, [m] { m->UnBlockAppOpenAd(); });
        Logger::Log("ZQ >> Admob:onLoadingAd:ShowFail");
        if (m->onLoadingInterstitial.get() == self) m->onLoadingAdStatus = AdLoadingStatus::Closed;
        isAdOpen = false;
        // Status Closed makes IsOnLoadingAdReady false, so the delayed load is not refused on
        // account of the failed ad, which LoadOnLoadingAd destroys before loading.
        m->StartRoutine(m->LoadLoadingAdWithDelay(LowEndDelay(5, 7, 4)));
        Direct("Interstitial ad failed to open full screen content with error : " + failure.message);
    });
}

void AdmobAdsManager::DestroyiLoadedAd() {
    if (!onLoadingInterstitial) return;
    Direct("Destroying interstitial ad.");
    onLoadingInterstitial->Destroy();
    onLoadingInterstitial.reset();
}

// Runs 1 s after the close and keeps the cycle going: with the old ad gone and the status Closed,
// the delayed LoadOnLoadingAd can fetch the next one.
void AdmobAdsManager::ClosediLoadedAd() {
    DestroyiLoadedAd();
    StartRoutine(LoadLoadingAdWithDelay(LowEndDelay(5, 7, 5)));
}

}  // namespace quiverfall
