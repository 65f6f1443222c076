// The ad manager's life and initialisation, and each unit's entry points into the one flow.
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

namespace {
// Goes straight to the platform log, while other messages in these methods pass through Logger.
void Direct(std::string_view text) {
    qf::PlatformLog::Info(text);
}
}  // namespace

// True during a scene change and also while the Loading scene itself is active. Without a
// SceneLoader the answer is false, before the active scene's name is looked at.
bool SceneLoadUnderWay() {
    SceneLoader* loader = SceneLoader::Instance.Get();
    if (!loader) return false;
    return loader->IsSceneLoading() ||
           qf::Engine::Current().Scenes().ActiveSceneName() == SceneNameText(SceneName::Loading);
}

// The random range applies to low-end devices only; a and b are ignored on others.
float LowEndDelay(float a, float b, float normal) {
    return RenderSettingsManager::isLowEndDevice ? qf::Random::Range(a, b) : normal;
}

// Doubles with each attempt: 0 gives 1, 3 gives 8, and from 6 on it stays at 64. The clamp also
// keeps the shift valid, since a negative or very large shift count is undefined.
float Backoff(int32_t attempt) {
    return static_cast<float>(1 << std::clamp(attempt, 0, 6));
}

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

// Call this before Start, which copies the Android set into the current one; a later call would
// leave the old identifiers in use. On a failed read the error is logged and settingsUsable stays
// false, which keeps Start from beginning initialisation.
void AdmobAdsManager::UseSettingsFile(const std::filesystem::path& file) {
    settingsFile = file.string();
    AdUnitSettingsResult read = LoadAdUnitSettings(file);
    settingsUsable = read.Ok();
    if (!settingsUsable) qf::PlatformLog::Error(read.error);
    ApplySettings(read.settings);
}

void AdmobAdsManager::ApplySettings(const AdUnitSettings& settings) {
    hasLoadingAd = settings.hasLoadingAd;
    ADMOB_TEST_ID = settings.ADMOB_TEST_ID;
    ADMOB_ANDROID_ID = settings.ADMOB_ANDROID_ID;
    ADMOB_IOS_ID = settings.ADMOB_IOS_ID;
    ADMOB_Amazon_ID = settings.ADMOB_Amazon_ID;
}

// Start overwrites the current set with the Android one, so test ads last only if this is called
// after Start.
void AdmobAdsManager::EnableTestAds() {
    currentAdMobIDs = ADMOB_TEST_ID;
    ReportEmptyUnits("ADMOB_TEST_ID");
}

void AdmobAdsManager::ReportEmptyUnits(std::string_view setName) {
    if (!settingsUsable) return;  // the file's own error said it all
    for (std::string_view field : EmptyUnits(currentAdMobIDs))
        qf::PlatformLog::Error("ads: ad units " + settingsFile + ": " + std::string(setName) + "." +
                               std::string(field) + " is empty; that unit stays off");
}

void AdmobAdsManager::Awake() {
    MediationHandler::Awake();
    // A new process's start values.
    NotifyRewardFallback = {};
    isAdOpen = isTimeScaleChanged = gamePaused = false;
}

// The object must outlive scene changes, since the routine started here and later SDK callbacks
// depend on it. With unusable settings no routine is started and the SDK is left alone.
void AdmobAdsManager::Start() {
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
    currentAdMobIDs = ADMOB_ANDROID_ID;
    ReportEmptyUnits("ADMOB_ANDROID_ID");
    if (settingsUsable) StartRoutine(InitOnceTheRegionIsKnown());
}

// A blocked user's ads must never start, so the SDK waits for the region.
qf::Routine AdmobAdsManager::InitOnceTheRegionIsKnown() {
    while (!Analytics::IsRegionKnown()) co_await qf::NextFrame();
    // A known region may still be a blocked one; Init makes that test itself.
    Init();
}

// The listener holds a raw this, so it has to be removed before the object goes. Find is used
// because the service may already be gone at shutdown.
void AdmobAdsManager::OnDestroy() {
    if (appStateSubscribed)
        if (auto* sdk = qf::sdk::AdsService::Find()) sdk->AppStateChanged().RemoveListener(appStateListener);
    appStateSubscribed = false;
}

qf::sdk::AdsService& AdmobAdsManager::Sdk() {
    return qf::sdk::AdsService::Of(qf::Engine::Current());
}

// Combines the manager's own flag with the SDK's view, so an ad counts as open if either says so.
// Without a service the flag alone decides.
bool AdmobAdsManager::IsAdOpen() const {
    auto* sdk = qf::sdk::AdsService::Find();
    return isAdOpen || (sdk && sdk->IsShowing());
}

// The action is queued and does not run inside this call. It is dropped if the manager has been
// destroyed by then, so do not use it for work that must happen regardless.
void AdmobAdsManager::OnMainThread(std::function<void(AdmobAdsManager&)> action) {
    qf::Handle<AdmobAdsManager> self(this);
    Sdk().Executor().ExecuteInUpdate([self, action = std::move(action)] {
        if (AdmobAdsManager* m = self.Get()) action(*m);
    });
}

// The request number travels with the result, so that UnitLoaded can match the result to the load
// that asked for it. The executor is looked up here, on the caller's thread, and not on the
// worker.
qf::sdk::LoadCompletion AdmobAdsManager::Completion(AdUnitKind kind, uint64_t request) {
    // Runs on the SDK's worker: it only hands the result to the main thread.
    qf::sdk::MainThreadExecutor* executor = &Sdk().Executor();
    qf::Handle<AdmobAdsManager> self(this);
    return [executor, self, kind, request](const Ad& ad, const std::optional<AdFailure>& error) {
        // The ad and the error are copied into the inner function because it runs after the
        // worker's call has returned. If the manager is gone, nobody would own a loaded ad, so it
        // is destroyed on the main thread.
        executor->ExecuteInUpdate([self, kind, request, ad, error] {
            if (AdmobAdsManager* m = self.Get())
                m->UnitLoaded(kind, request, ad, error);
            else if (ad)
                ad->Destroy();
        });
    };
}

// ---- initialisation ----------------------------------------------------------------------------

void AdmobAdsManager::Init() {
    if (RegionBlocked()) return;
    AdmobGA_Helper::GA_Log(AdmobGAEvents::Initializing);
    AdFrequncyManager::Init();
    // Set before Initialize, so that it already applies when the first ad event arrives.
    Sdk().SetRaiseAdEventsOnMainThread(true);
    qf::Handle<AdmobAdsManager> self(this);
    Sdk().Initialize([self](const std::vector<qf::sdk::AdapterStatus>& adapters) {
        if (AdmobAdsManager* m = self.Get()) m->OnInitializationComplete(adapters);
    });
}

// An adapter that is not ready is logged and reported but does not hold up the rest; consent is
// passed on to the others only.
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
    // Set before the routines below start, as their load and show steps may depend on the SDK
    // being initialised.
    Constant::isAdmobInitialized = true;
    // Guards against a second listener if initialisation completes again; OnDestroy clears the
    // flag.
    if (!appStateSubscribed) {
        appStateListener = Sdk().AppStateChanged().AddListener([this](qf::sdk::AppState s) { OnAppStateChanged(s); });
        appStateSubscribed = true;
    }
    StartRoutine(ShowAppOpenAdWhenAvaialable());
    StartRoutine(LoadAdsOnStart());
}

// Spreads the first loads out: the on-loading ad is requested 2 seconds after initialisation and
// the rewarded ad at 6 seconds, 2 plus 4.
qf::Routine AdmobAdsManager::LoadAdsOnStart() {
    co_await qf::WaitForSeconds(2);
    LoadOnLoadingAd();
    co_await qf::WaitForSeconds(4);
    LoadRewardedVideo();
}

// ---- the units' entry points --------------------------------------------------------------------

bool AdmobAdsManager::NotInCloseState(AdLoadingStatus status) {
    if (status != AdLoadingStatus::Closed) return true;
    Logger::Log("ZQ >> Admob iad in flush state");
    return false;
}

bool AdmobAdsManager::IsInterstitialAdReady() {
    return UnitLoadedAndShowable(AdUnitKind::Interstitial);
}
bool AdmobAdsManager::IsOnLoadingAdReady() {
    return UnitLoadedAndShowable(AdUnitKind::OnLoading);
}
bool AdmobAdsManager::IsRewardedAdReady() {
    return UnitLoadedAndShowable(AdUnitKind::Rewarded);
}

void AdmobAdsManager::LoadInterstitial() {
    LoadUnit(AdUnitKind::Interstitial);
}
void AdmobAdsManager::LoadOnLoadingAd() {
    LoadUnit(AdUnitKind::OnLoading);
}
void AdmobAdsManager::LoadRewardedVideo() {
    LoadUnit(AdUnitKind::Rewarded);
}
void AdmobAdsManager::RequestAppOpenAd() {
    LoadUnit(AdUnitKind::AppOpen);
}

void AdmobAdsManager::ShowInterstitial(Callback callback) {
    ShowUnit(AdUnitKind::Interstitial, std::move(callback));
}
void AdmobAdsManager::ShowOnLoadingAd(Callback callback) {
    ShowUnit(AdUnitKind::OnLoading, std::move(callback));
}
// No caller waits on this show, so an empty callback is passed.
void AdmobAdsManager::ShowAppOpenAdIfAvailable() {
    ShowUnit(AdUnitKind::AppOpen, {});
}

void AdmobAdsManager::ShowRewardedVideo(Callback reward, Callback shown, Callback notGiven, std::string placement,
                                        bool shouldShowRuntimeLoading) {
    // The request lives on the stack and the context only points to it. The steps must take what
    // they need before RunSteps returns, which is the purpose of CacheRewardedRequest in the show
    // list.
    RewardedRequest request{std::move(reward), std::move(shown), std::move(notGiven), std::move(placement),
                            shouldShowRuntimeLoading};
    AdStepContext context;
    context.rewarded = &request;
    RunSteps(AdUnitKind::Rewarded, RowOf(AdUnitKind::Rewarded).show, context);
}

void AdmobAdsManager::DestroyiAd() {
    DestroyUnit(AdUnitKind::Interstitial);
}
void AdmobAdsManager::DestroyiLoadedAd() {
    DestroyUnit(AdUnitKind::OnLoading);
}
void AdmobAdsManager::DestroyrAd() {
    DestroyUnit(AdUnitKind::Rewarded);
}
void AdmobAdsManager::DestroyAppOpenAd() {
    DestroyUnit(AdUnitKind::AppOpen);
}
void AdmobAdsManager::ClosediAd() {
    CloseUnit(AdUnitKind::Interstitial);
}
void AdmobAdsManager::ClosediLoadedAd() {
    CloseUnit(AdUnitKind::OnLoading);
}
void AdmobAdsManager::ClosedrAd() {
    CloseUnit(AdUnitKind::Rewarded);
}
void AdmobAdsManager::ClosedAppOpenAd() {
    CloseUnit(AdUnitKind::AppOpen);
}

// The player is paid first and the event is reported afterwards. An empty callback is skipped, but
// the analytics events are still sent.
void AdmobAdsManager::OnEarnedReward(const Callback& reward) {
    Logger::Log("ZQ >> give reward to user after watching rAd");
    if (reward) reward();
    AdmobGA_Helper::GA_Log(AdmobGAEvents::RewardedAdReward);
    Analytics::NewAdEvent(GAAdAction::RewardReceived, GAAdType::RewardedVideo, "admob", "RewardedPlacemnet");
    Logger::Log("ZQ >> AdEvent:rAd:RewardReceived");
}

}  // namespace quiverfall
