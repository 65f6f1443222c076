// The ad manager's life, initialisation, and the interstitial and rewarded units: their loads
// with back-off, their completions and the SDK's notifications.
#include "game/ads/AdmobAdsManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Analytics.h"
#include "game/device/RenderSettingsManager.h"
#include "game/screens/SceneLoader.h"
#include "game/screens/SceneName.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

using qf::sdk::AdFailure;
using qf::sdk::AdFormat;

namespace {
// Runs the interstitial and rewarded units from SDK start to reload. Start picks the Android
// identifiers and, with usable settings, calls Init; once the SDK reports back, staggered routines
// request the first ads. A load gets a request number, and its result travels from the SDK's
// worker thread through Completion to the main thread, where an outdated number is discarded. A
// loaded ad gets event handlers that keep the unit's status, the shared isAdOpen flag and the
// cooldown up to date. Failed loads retry with growing delays, and closed ads are destroyed a
// second later.
void Direct(std::string_view text) { qf::PlatformLog::Info(text); }
void AdEvent(GAAdAction action, GAAdType type, std::string_view placement) {
    Analytics::NewAdEvent(action, type, "admob", placement);
}
}  // namespace

// Ad requests are put off while this holds. The active scene is checked as well, so the loading
// scene counts even when the loader reports no load in progress. With no loader, the answer is
// false.
bool SceneLoadUnderWay() {
    SceneLoader* loader = SceneLoader::Instance.Get();
    if (!loader) return false;
    return loader->IsSceneLoading() ||
           qf::Engine::Current().Scenes().ActiveSceneName() == SceneNameText(SceneName::Loading);
}

// Low-end devices get a random delay between a and b and others get the fixed one: (5, 7, 5) means
// 5 to 7 s or exactly 5 s.
float LowEndDelay(float a, float b, float normal) {
    return RenderSettingsManager::isLowEndDevice ? qf::Random::Range(a, b) : normal;
}

// Doubles the delay with the attempt count. The callers add to their counter first, so the first
// failure waits 2 s, the second 4 s, and from the sixth on it stays at 64 s. The clamp also keeps
// the shift within the width of an int.
float Backoff(int32_t attempt) { return static_cast<float>(1 << std::clamp(attempt, 0, 6)); }

// ---- life --------------------------------------------------------------------------------------

AdmobAdsManager::AdmobAdsManager(const AdmobAdsManager& other)
    : MediationHandler(other),
      ADMOB_TEST_ID(other.ADMOB_TEST_ID),
      ADMOB_ANDROID_ID(other.ADMOB_ANDROID_ID),
      ADMOB_IOS_ID(other.ADMOB_IOS_ID),
      ADMOB_Amazon_ID(other.ADMOB_Amazon_ID),
      waitingScreen(other.waitingScreen),
      settingsFile(other.settingsFile),
      settingsUsable(other.settingsUsable) {}

// Has to run before Start, which looks at settingsUsable once to decide whether to initialise the
// SDK. The file name is kept for the messages of ReportEmptyUnits.
void AdmobAdsManager::UseSettingsFile(const std::filesystem::path& file) {
    settingsFile = file.string();
    AdUnitSettingsResult read = LoadAdUnitSettings(file);
    settingsUsable = read.Ok();
    if (!settingsUsable) qf::PlatformLog::Error(read.error);
    ApplySettings(read.settings);
}

// Fills the four sets but leaves currentAdMobIDs alone; new identifiers take effect when Start or
// EnableTestAds copies a set.
void AdmobAdsManager::ApplySettings(const AdUnitSettings& settings) {
    hasLoadingAd = settings.hasLoadingAd;
    ADMOB_TEST_ID = settings.ADMOB_TEST_ID;
    ADMOB_ANDROID_ID = settings.ADMOB_ANDROID_ID;
    ADMOB_IOS_ID = settings.ADMOB_IOS_ID;
    ADMOB_Amazon_ID = settings.ADMOB_Amazon_ID;
}

// Call it after Start, which would otherwise replace the test set with the Android one. Loads read
// the identifier when they are requested, so those already sent are not affected.
void AdmobAdsManager::EnableTestAds() {
    currentAdMobIDs = ADMOB_TEST_ID;
    ReportEmptyUnits("ADMOB_TEST_ID");
}

void AdmobAdsManager::ReportEmptyUnits(std::string_view setName) {
    if (!settingsUsable) return;  // the file's own error said it all
    for (std::string_view field : EmptyUnits(currentAdMobIDs))
        qf::PlatformLog::Error("ads: ad units " + settingsFile + ": " + std::string(setName) + "." + std::string(field) +
                               " is empty; that unit stays off");
}

void AdmobAdsManager::Awake() {
    MediationHandler::Awake();
    // A new process's start values.
    NotifyReward = {};
    // The ad handlers reach this callback and isAdOpen without a manager object, so both outlive
    // the manager and must be reset by the next one.
    NotifyRewardFallback = {};
    isAdOpen = isTimeScaleChanged = gamePaused = false;
}

void AdmobAdsManager::Start() {
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
    currentAdMobIDs = ADMOB_ANDROID_ID;
    // The name is used for the message; what gets checked is currentAdMobIDs, so it has to be
    // assigned first.
    ReportEmptyUnits("ADMOB_ANDROID_ID");
    if (settingsUsable) Init();
}

void AdmobAdsManager::OnDestroy() {
    // The listener holds a plain pointer to this object, so it must be gone before the object is.
    // The service is looked up with Find because it may no longer exist at this point.
    if (appStateSubscribed)
        if (auto* sdk = qf::sdk::AdsService::Find()) sdk->AppStateChanged().RemoveListener(appStateListener);
    appStateSubscribed = false;
}

qf::sdk::AdsService& AdmobAdsManager::Sdk() { return qf::sdk::AdsService::Of(qf::Engine::Current()); }

bool AdmobAdsManager::IsAdOpen() const {
    auto* sdk = qf::sdk::AdsService::Find();
    // The flag is raised before Show is called, so it covers the moment until the SDK itself
    // reports an ad on screen.
    return isAdOpen || (sdk && sdk->IsShowing());
}

// Queues an action for the executor's update. The handle is resolved when the action runs, so work
// queued for a manager destroyed in the meantime is dropped.
void AdmobAdsManager::OnMainThread(std::function<void(AdmobAdsManager&)> action) {
    qf::Handle<AdmobAdsManager> self(this);
    Sdk().Executor().ExecuteInUpdate([self, action = std::move(action)] {
        if (AdmobAdsManager* m = self.Get()) action(*m);
    });
}

// Wraps a load handler for use as the SDK's callback and binds the request number to it, so the
// handler can tell whether its result is still wanted.
qf::sdk::LoadCompletion AdmobAdsManager::Completion(
    void (AdmobAdsManager::*handler)(uint64_t, Ad, std::optional<AdFailure>), uint64_t request) {
    // Runs on the SDK's worker thread: it only hands the result to the main thread.
    qf::sdk::MainThreadExecutor* executor = &Sdk().Executor();
    // The executor's address and the handle are taken here, on the calling thread; the callback
    // then has no need to look up the engine from the worker thread.
    qf::Handle<AdmobAdsManager> self(this);
    return [executor, self, handler, request](Ad ad, std::optional<AdFailure> error) {
        executor->ExecuteInUpdate([self, handler, request, ad, error] {
            if (AdmobAdsManager* m = self.Get()) (m->*handler)(request, ad, error);
            else if (ad) ad->Destroy();
        });
    };
}

// ---- initialisation ----------------------------------------------------------------------------

void AdmobAdsManager::Init() {
    if (Constant::ifUserGeoIsCN) {
        Direct("ChinaGEO No-NewDesignEvent");
        return;
    }
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
    // Resets the cooldown before any ad can be loaded, so the first show is not measured against a
    // stale date.
    AdFrequncyManager::Init();
    Sdk().SetRaiseAdEventsOnMainThread(true);
    qf::Handle<AdmobAdsManager> self(this);
    // Holds a handle because the answer may come after the manager has been destroyed.
    Sdk().Initialize([self](const std::vector<qf::sdk::AdapterStatus>& adapters) {
        if (AdmobAdsManager* m = self.Get()) m->OnInitializationComplete(adapters);
    });
}

void AdmobAdsManager::OnInitializationComplete(const std::vector<qf::sdk::AdapterStatus>& adapters) {
    Direct("ZQ >> Admob:init");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initialized);
    for (const qf::sdk::AdapterStatus& adapter : adapters) {
        if (adapter.state == qf::sdk::AdapterState::NotReady) {
            Direct("ZQ >> Adapter: " + adapter.description + " not ready.");
            AdmobGA_Helper::GA_Log(AdmobGAEvents::AdaptersNotInitialized);
        } else {
            Direct("ZQ >> Adapter: " + adapter.className + " is initialized.");
            MediationAdapterConsent(adapter.className);
        }
    }
    // Set before the routines start, since LoadRewardedVideo and ShowRewardedVideo both give up
    // while it is false.
    Constant::isAdmobInitialized = true;
    // Keeps a repeated initialisation report from adding a second listener, of which OnDestroy
    // would remove just one.
    if (!appStateSubscribed) {
        appStateListener = Sdk().AppStateChanged().AddListener([this](qf::sdk::AppState s) { OnAppStateChanged(s); });
        appStateSubscribed = true;
    }
    StartRoutine(ShowAppOpenAdWhenAvaialable());
    StartRoutine(LoadAdsOnStart());
}

// Spaces out the first requests: the on-loading unit after 2 s and the rewarded ad 4 s later, at 6
// s.
qf::Routine AdmobAdsManager::LoadAdsOnStart() {
    co_await qf::WaitForSeconds(2);
    LoadOnLoadingAd();
    co_await qf::WaitForSeconds(4);
    LoadRewardedVideo();
}

// ---- the interstitial ----------------------------------------------------------------------------

bool AdmobAdsManager::NotInCloseState(AdLoadingStatus status) {
    if (status != AdLoadingStatus::Closed) return true;
    Logger::Log("ZQ >> Admob iad in flush state");
    return false;
}

bool AdmobAdsManager::IsInterstitialAdReady() {
    return interstitial && NotInCloseState(iAdStatus) && interstitial->CanShowAd();
}

// Replaces the interstitial with a fresh request. Whatever the unit holds is destroyed first, so
// the call is meant for when the current ad is used up. A running scene load postpones the
// request; without internet it ends with no retry scheduled.
void AdmobAdsManager::LoadInterstitial() {
    // Like every other unit, the interstitial has no ads in the blocked region.
    if (Constant::ifUserGeoIsCN) {
        Direct("ChinaGEO No-NewDesignEvent");
        return;
    }
    if (UnitOff(currentAdMobIDs.ADMOB_INTERTITIAL_AD_ID)) return;
    if (SceneLoadUnderWay()) {
        StartRoutine(LoadInterstitialWithDelay(LowEndDelay(5, 7, 5)));
        Logger::Log("ZQ >> Admob:iad: Else of Load Interstetial");
        return;
    }
    if (!Constant::isInternetReachable()) return;
    DestroyiAd();
    Logger::Log("ZQ >> Admob:iad:LoadRequest");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::LoadInterstitialAd);
    iAdStatus = AdLoadingStatus::Loading;
    AdEvent(GAAdAction::Request, GAAdType::Interstitial, "InterstitialPlacement");
    Logger::Log("ZQ >> AdEvent:iAd:Request");
    // The new number makes older loads outdated: with requests 3 and 4 under way, the result of 3
    // no longer matches and its ad is destroyed.
    Sdk().Load(AdFormat::Interstitial, currentAdMobIDs.ADMOB_INTERTITIAL_AD_ID,
               Completion(&AdmobAdsManager::OnInterstitialLoaded, ++iAdRequest));
}

void AdmobAdsManager::OnInterstitialLoaded(uint64_t request, Ad ad, std::optional<AdFailure> error) {
    if (request != iAdRequest) {  // a newer request owns the unit now
        if (ad) ad->Destroy();
        Logger::Log("ZQ >> Admob:iad:StaleLoadDiscarded");
        return;
    }
    // A load that brings neither an error nor an ad counts as failed too, with an empty error
    // text.
    if (error || !ad) {
        const std::string text = error ? error->message : std::string();
        // Kept for the failed-show events, which report it as the reason no ad was there.
        latestInterstitialError = text;
        iAdStatus = AdLoadingStatus::NoInventory;
        Logger::Log("ZQ >> Admob:iad:NoInventory :: " + text);
        AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstitialAdNoInventory);
        retryiADAttempt += 1;
        StartRoutine(LoadInterstitialWithDelay(Backoff(retryiADAttempt)));
        Direct("Interstitial ad failed to load an ad with error : " + text);
        return;
    }
    iAdStatus = AdLoadingStatus::Loaded;
    Logger::Log("ZQ >> Admob:iad:Loaded");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstitialAdLoaded);
    AdEvent(GAAdAction::Loaded, GAAdType::Interstitial, "InterstitialPlacement");
    Logger::Log("ZQ >> AdEvent:iAd:Loaded");
    // A success resets the back-off, so the next failure starts again at 2 s.
    retryiADAttempt = 0;
    interstitial = ad;
    OnMainThread([ad](AdmobAdsManager& m) { m.RegisteriADEventHandlers(ad); });
}

void AdmobAdsManager::RegisteriADEventHandlers(const Ad& ad) {
    // Serves as an identity to compare with the unit's current ad; it is never dereferenced.
    qf::sdk::FullScreenAd* self = ad.get();
    ad->OnAdImpressionRecorded.AddListener([] { Direct("Interstitial ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] {
        Logger::Log("ZQ >> Admob:iad:Clicked");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstitialAdClicked);
        AdEvent(GAAdAction::Clicked, GAAdType::Interstitial, "InterstitialPlacement");
        Logger::Log("ZQ >> AdEvent:iAd:LeaveApplication");
    });
    ad->OnAdFullScreenContentOpened.AddListener([] {
        Constant::canBlockAppOpenAd = true;
        Logger::Log("ZQ >> Admob:iad:Displayed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstitialAdDisplayed);
        AdEvent(GAAdAction::Show, GAAdType::Interstitial, "InterstitialPlacement");
        Logger::Log("ZQ >> AdEvent:iAd:Show");
        if (NotifyRewardFallback) NotifyRewardFallback();
    });
    qf::Handle<AdmobAdsManager> manager(this);
    ad->OnAdFullScreenContentClosed.AddListener([manager, self] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        // An ad replaced by a newer request while on screen still ends its show, but the unit's
        // status and object belong to the newer request.
        const bool current = m->interstitial.get() == self;
        // App-open ads stay blocked for 2 s after the close, so one does not follow straight on
        // the interstitial.
        m->Invoke("UnBlockAppOpenAd", 2, [m] { m->UnBlockAppOpenAd(); });
        Logger::Log("ZQ >> Admob:iad:Closed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::InterstitialAdClosed);
        if (current) m->iAdStatus = AdLoadingStatus::Closed;
        Logger::Log("ZQ >> On Ad Closed");
        isAdOpen = false;
        // Destruction waits 1 s. Until then the Closed status keeps IsInterstitialAdReady false.
        if (current) m->Invoke("ClosediAd", 1, [m] { m->ClosediAd(); });
        AdFrequncyManager::OnAdClosed();
    });
    // An ad that failed to open does not restart the cooldown, as OnAdClosed is not called. Its
    // Closed status keeps it from being offered until the delayed load replaces it.
    ad->OnAdFullScreenContentFailed.AddListener([manager, self](AdFailure) {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        m->Invoke("UnBlockAppOpenAd", 2, [m] { m->UnBlockAppOpenAd(); });
        Logger::Log("ZQ >> Admob:iad:ShowFail");
        if (m->interstitial.get() == self) m->iAdStatus = AdLoadingStatus::Closed;
        isAdOpen = false;
        m->StartRoutine(m->LoadInterstitialWithDelay(LowEndDelay(5, 7, 5)));
        Logger::Log("ZQ >> On Ad Closed");
    });
}

// Goes back through LoadInterstitial, so region, scene and network are checked again when the
// delay is over.
qf::Routine AdmobAdsManager::LoadInterstitialWithDelay(float delay) {
    co_await qf::WaitForSeconds(delay);
    LoadInterstitial();
}

void AdmobAdsManager::DestroyiAd() {
    if (!interstitial) return;
    Direct("Destroying interstitial ad.");
    interstitial->Destroy();
    interstitial.reset();
}

void AdmobAdsManager::ClosediAd() { DestroyiAd(); }

// ---- the rewarded ad -----------------------------------------------------------------------------

bool AdmobAdsManager::IsRewardedAdReady() { return rewardBasedVideo && rewardBasedVideo->CanShowAd(); }

void AdmobAdsManager::LoadRewardedVideo() {
    if (Constant::ifUserGeoIsCN) {
        Direct("ChinaGEO No-NewDesignEvent");
        return;
    }
    if (UnitOff(currentAdMobIDs.ADMOB_REWARDED_AD_ID)) return;
    // Unlike the interstitial, a ready rewarded ad is kept and a running load is not doubled.
    // Extra delayed calls therefore end here without harm.
    if (!Constant::isAdmobInitialized || IsRewardedAdReady() || rAdStatus == AdLoadingStatus::Loading) return;
    if (!RenderSettingsManager::CanServeAd()) {
        AdmobGA_Helper::LogGAEvent("Admob:rAd:CantLoadAd");
        Logger::Log("ZQ >> AdEvent:rAd:CantLoadAd");
        // A refusal by the device check or a scene load is tried again every 7 s until a request
        // can go out.
        StartRoutine(LoadRewardedWithDelay(7));
        return;
    }
    if (SceneLoadUnderWay()) {
        StartRoutine(LoadRewardedWithDelay(7));
        return;
    }
    if (!Constant::isInternetReachable()) return;
    DestroyrAd();
    Logger::Log("ZQ >> Admob:rad:LoadRequest");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::LoadRewardedAd);
    AdEvent(GAAdAction::Request, GAAdType::RewardedVideo, "RewardedPlacemnet");
    // Set before the request, because this status is what turns away a second load.
    rAdStatus = AdLoadingStatus::Loading;
    Sdk().Load(AdFormat::Rewarded, currentAdMobIDs.ADMOB_REWARDED_AD_ID,
               Completion(&AdmobAdsManager::OnRewardedLoaded, ++rAdRequest));
}

void AdmobAdsManager::OnRewardedLoaded(uint64_t request, Ad ad, std::optional<AdFailure> error) {
    // As with the interstitial, just the latest request may change the unit's state.
    if (request != rAdRequest) {
        if (ad) ad->Destroy();
        Logger::Log("ZQ >> Admob:rad:StaleLoadDiscarded");
        return;
    }
    if (!error && ad) {
        rAdStatus = AdLoadingStatus::Loaded;
        Logger::Log("ZQ >> Admob:rad:Loaded");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdLoaded);
        AdEvent(GAAdAction::Loaded, GAAdType::RewardedVideo, "RewardedPlacemnet");
        Logger::Log("ZQ >> AdEvent:rAd:Loaded");
        if (onLoadedRewardVideo.ListenerCount() > 0) onLoadedRewardVideo.Invoke();
        rewardedRetryAttempt = 0;
        rewardBasedVideo = ad;
        OnMainThread([ad](AdmobAdsManager& m) { m.Register_rAd_EventHandlers(ad); });
        return;
    }
    const std::string text = error ? error->message : std::string();
    rAdStatus = AdLoadingStatus::NoInventory;
    Logger::Log("ZQ >> Admob:rad:NoInventory :: " + text);
    AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdNoInventory);
    latestRewardedErrorMessage = text;
    // Counted separately from the interstitial, so failures of one unit do not slow the other's
    // retries.
    rewardedRetryAttempt += 1;
    StartRoutine(LoadRewardedWithDelay(Backoff(rewardedRetryAttempt)));
    Direct("Rewarded ad failed to load an ad with error : " + text);
}

void AdmobAdsManager::Register_rAd_EventHandlers(const Ad& ad) {
    qf::sdk::FullScreenAd* self = ad.get();
    qf::Handle<AdmobAdsManager> manager(this);
    ad->OnAdImpressionRecorded.AddListener([] { Direct("Rewarded ad recorded an impression."); });
    ad->OnAdClicked.AddListener([] { Direct("Rewarded ad was clicked."); });
    ad->OnAdFullScreenContentOpened.AddListener([manager] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        Constant::canBlockAppOpenAd = true;
        Logger::Log("ZQ >> Admob:rad:Displayed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdDisplayed);
        // Names the timer that runs while the ad is on screen; the closed handler uses the same
        // name to stop it.
        m->currentRewardedVideoPlacement = "RewardedPlacemnetTimer";
        Analytics::StartTimer(m->currentRewardedVideoPlacement);
        Direct("Rewarded ad full screen content opened.");
    });
    ad->OnAdFullScreenContentClosed.AddListener([manager, self] {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        const bool current = m->rewardBasedVideo.get() == self;
        m->Invoke("UnBlockAppOpenAd", 2, [m] { m->UnBlockAppOpenAd(); });
        if (current) m->rAdStatus = AdLoadingStatus::Closed;
        Logger::Log("ZQ >> Admob:rad:Closed");
        AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdClosed);
        // A name is present only if the opened handler ran. Clearing it afterwards means one
        // opening gives one show event.
        if (!m->currentRewardedVideoPlacement.empty()) {
            Analytics::StopTimer(m->currentRewardedVideoPlacement);
            AdEvent(GAAdAction::Show, GAAdType::RewardedVideo, m->currentRewardedVideoPlacement);
            m->currentRewardedVideoPlacement.clear();
        }
        isAdOpen = false;
        if (current) m->Invoke("ClosedrAd", 1, [m] { m->ClosedrAd(); });
        AdFrequncyManager::OnAdClosed();
        Direct("Rewarded ad full screen content closed.");
    });
    ad->OnAdFullScreenContentFailed.AddListener([manager, self](AdFailure failure) {
        AdmobAdsManager* m = manager.Get();
        if (!m) return;
        // Unlike the other units, a rewarded ad that fails to open keeps app-open ads blocked.
        if (m->rewardBasedVideo.get() == self) m->rAdStatus = AdLoadingStatus::Closed;
        Logger::Log("ZQ >> Admob:rad:FailedToShow");
        isAdOpen = false;
        m->StartRoutine(m->LoadRewardedWithDelay(5));
        Direct("Rewarded ad failed to open full screen content with error : " + failure.message);
    });
}

// Reached from the reward callback that ShowRewardedVideo passes to Show, by way of OnMainThread.
// The reward goes to the player before the events are logged.
void AdmobAdsManager::OnEarnedReward() {
    Logger::Log("ZQ >> give reward to user after watching rAd");
    if (NotifyReward) NotifyReward();
    AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdReward);
    AdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "RewardedPlacemnet");
    Logger::Log("ZQ >> AdEvent:rAd:RewardReceived");
}

qf::Routine AdmobAdsManager::LoadRewardedWithDelay(float delay) {
    co_await qf::WaitForSeconds(delay);
    LoadRewardedVideo();
}

void AdmobAdsManager::DestroyrAd() {
    if (!rewardBasedVideo) return;
    Direct("Destroying rewarded ad.");
    rewardBasedVideo->Destroy();
    rewardBasedVideo.reset();
}

// Runs 1 s after the close and schedules the next load 5 s later, so a new request follows about 6
// s after the ad closed. The status may stay at Closed, since LoadRewardedVideo is stopped by
// Loading and not by Closed.
void AdmobAdsManager::ClosedrAd() {
    DestroyrAd();
    StartRoutine(LoadRewardedWithDelay(5));
}

}  // namespace quiverfall
