// The ad manager: owns the four full-screen units (interstitial, on-loading interstitial,
// rewarded, app-open) on the ad SDK, and everything that happens to them: initialisation,
// requests, back-off on failures, shows with their gates and fallbacks, the SDK's callbacks,
// destroying shown ads, and the reports of every step. One per process, kept across scenes.
//
// The four units share one flow (AdUnitFlow.cpp) driven by each unit's row of data
// (AdUnitRows.cpp). The rest is split by concern: life and initialisation (AdmobAdsManager.cpp),
// the show policy (AdShowPolicy.cpp), app-open and on-loading ads (AppOpenAds.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ads/AdUnit.h"
#include "game/ads/AdUnitSettings.h"
#include "game/ads/AdmobId.h"
#include "game/ads/MediationHandler.h"
#include "sdk/ads/AdsService.h"

namespace quiverfall {

class AdmobAdsManager : public MediationHandler {
    QF_COMPONENT(AdmobAdsManager)
public:
    using Ad = std::shared_ptr<qf::sdk::FullScreenAd>;

    AdmobAdsManager() = default;
    AdmobAdsManager(const AdmobAdsManager& other);  // a copy takes the settings, not the ads

    // ---- identifiers ---------------------------------------------------------------------
    AdmobId ADMOB_TEST_ID, ADMOB_ANDROID_ID, ADMOB_IOS_ID, ADMOB_Amazon_ID;
    AdmobId currentAdMobIDs;
    // Reads the identifier sets and hasLoadingAd from the settings file. An unusable file is one
    // error and leaves every unit off (the SDK is not even initialised); an empty unit id is one
    // error naming the file and field when the set comes into use, and leaves that unit off.
    void UseSettingsFile(const std::filesystem::path& file);
    void ApplySettings(const AdUnitSettings& settings);
    // Switches to the test identifiers (no caller in this game).
    void EnableTestAds();

    // ---- units ---------------------------------------------------------------------------
    Ad interstitial, onLoadingInterstitial, rewardBasedVideo, appOpenAd;
    AdLoadingStatus appOpenAdStatus = AdLoadingStatus::NotLoaded;
    std::string latestInterstitialError, latestOnLoadingError, latestRewardedErrorMessage;
    std::string currentRewardedVideoPlacement = "RewardedPlacemnetTimer";
    int32_t retryiADAttempt = 0, retryiLoadingAttempt = 0, rewardedRetryAttempt = 0, appOpenRetryAttempt = 0;

    // ---- the pending rewarded request and the waiting screen ------------------------------
    Callback actionOnAdShown, actionOnRewardNotGiven, rewardedDelegateCache;
    std::string RewardedPlacementCache;
    qf::Handle<qf::GameObject> waitingScreen;
    bool isRuntimeAdLoading = false;
    // Player notices that nothing displays yet.
    std::string messageOnNoInternetConected = "Ad Not Available, Please Check your Internet";
    std::string messageOnTryAgain = "Ad Not Available, Please Try Again";

    // ---- show policy state -----------------------------------------------------------------
    bool noAdShownCallInASecond = false;          // the one-second lock
    static inline Callback NotifyRewardFallback;  // run when a fallback interstitial is displayed
    static inline bool isAdOpen = false;
    static inline bool isTimeScaleChanged = false;
    static inline bool gamePaused = false;

    // ---- app-open state ---------------------------------------------------------------------
    bool appOpenAdShown = false;
    bool waitForAppOpenAdLoad = false;
    bool haltMultiForegroundCalls = false;
    bool isShowingAd = false;

    // ---- the ad interface -----------------------------------------------------------------
    void ResetIsAdOpen() override;
    // isAdOpen, or the SDK still has an ad on screen.
    bool IsAdOpen() const override;
    bool IsInterstitialAdReady() override;
    bool IsVideoAdReady() override { return true; }
    bool IsRewardedAdReady() override;
    bool IsRewardedAdReady(bool isFallback) override;
    bool IsOnLoadingAdReady() override;
    void LoadInterstitial() override;
    void LoadVideo() override {}
    void LoadRewardedVideo() override;
    void LoadOnLoadingAd() override;
    void LoadAppOpenAd() override;
    void ShowInterstitial(Callback callback) override;
    void ShowiADFallback(Callback callback) override;
    void ShowInterstitialWithDelay() override;
    void ShowVideo() override {}
    void ShowRewardedVideo(Callback reward, Callback shown, Callback notGiven, std::string placement,
                           bool shouldShowRuntimeLoading) override;
    void ShowOnLoadingAd(Callback callback) override;
    void ShowiADLoadingFallback(Callback callback) override;
    void ShowOnLoadingAdWhenAvailable() override;

    // ---- show policy ------------------------------------------------------------------------
    void GameWasPaused();
    void NoAdShownCallInASecond();
    void ResetAdShownCall();
    void ShowiADRewardedFallback(Callback callback);
    bool AnyFallBackiADReady();
    void Event_iADNoInventory();
    void Event_iLoadingAdNoInventory();
    void OnRewardedAdNotAvailable();
    // The rewarded waiting screen: waits up to waitBetweenRewardedNotLoadedRequest real seconds
    // for a rewarded ad, then shows it with the pending request's callbacks.
    void LoadAdOnRuntime();
    void LogWaitingScreen(std::string_view word);

    // ---- app-open and on-loading ----------------------------------------------------------
    void RequestAppOpenAd();
    void ShowAppOpenAdIfAvailable();
    void ShowOnLaunchAd();
    void OnAppStateChanged(qf::sdk::AppState state);
    void DisableHaltOnForegroundCalls() { haltMultiForegroundCalls = false; }
    void UnBlockAppOpenAd();
    bool CanShowAppOpen();
    bool CanShowAppOpenOnCurrentScene();

    // ---- the rest of the unit's life ---------------------------------------------------------
    // Passes consent to a mediation adapter the SDK reports ready (MediationConsent.cpp).
    void MediationAdapterConsent(const std::string& className);
    // Sends the consent flag again to the ready adapters when it changed since they got it.
    void RefreshMediationConsent();
    std::vector<std::string> consentAdapters;  // the ready adapters of a mediation network
    bool sentConsentFlag = false;
    void DestroyiAd();
    void DestroyrAd();
    void DestroyAppOpenAd();
    void DestroyiLoadedAd();
    void ClosediAd();
    void ClosedrAd();
    void ClosedAppOpenAd();
    void ClosediLoadedAd();
    // A unit whose ad was just closed is being flushed and shows nothing until it reloads.
    static bool NotInCloseState(AdLoadingStatus status);
    // A unit whose identifier is empty stays off (reported once when the identifiers are set).
    static bool UnitOff(const std::string& unitId) { return unitId.empty(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // What one step of a unit's flow works on: the unit's own fields, by reference.
    struct UnitSlot {
        Ad& ad;
        AdLoadingStatus& status;
        int32_t& retry;
        std::string* latestError;  // none for the app-open unit
        uint64_t& request;
        const std::string& unitId;
    };
    // A rewarded show call's callbacks.
    struct RewardedRequest {
        Callback reward, shown, notGiven;
        std::string placement;
        bool runtime = false;
    };
    // What a phase runs with: a load's error or a notice's, whether a notice is of the unit's current
    // ad, a show's callback, the rewarded request, the ad just loaded.
    struct AdStepContext {
        std::string_view error;
        bool current = true;
        Callback* callback = nullptr;
        RewardedRequest* rewarded = nullptr;
        const Ad* loaded = nullptr;
    };

    void Init();
    void OnInitializationComplete(const std::vector<qf::sdk::AdapterStatus>& adapters);
    void ReportEmptyUnits(std::string_view setName);
    // A load's completion: on the SDK's worker it only hands the result to the main thread.
    qf::sdk::LoadCompletion Completion(AdUnitKind kind, uint64_t request);
    qf::sdk::AdsService& Sdk();
    // Hands a function to the SDK's main-thread executor; it does nothing once this manager is gone.
    void OnMainThread(std::function<void(AdmobAdsManager&)> action);
    void OnEarnedReward(const Callback& reward);
    void RewardedNotReady(const Callback& reward, bool shouldShowRuntimeLoading);

    // ---- the units' one flow (AdUnitFlow.cpp) ----------------------------------------------------
    UnitSlot Slot(AdUnitKind kind);
    // The blocked region: one line, and no ad. The only place the region is checked.
    static bool RegionBlocked();
    // Loaded, not being flushed, showable.
    bool UnitReady(AdUnitKind kind);
    // Loaded and showable, and for the units whose row says so, not being flushed.
    bool UnitLoadedAndShowable(AdUnitKind kind);
    void LoadUnit(AdUnitKind kind);
    void ShowUnit(AdUnitKind kind, Callback callback);
    void UnitLoaded(AdUnitKind kind, uint64_t request, Ad ad, std::optional<qf::sdk::AdFailure> error);
    void RegisterUnitNotices(AdUnitKind kind, const Ad& ad);
    // One of the SDK's notices of a unit's ad; `showEnds` for its close and its failure to open.
    void OnNotice(AdUnitKind kind, const qf::sdk::FullScreenAd* ad, const AdSteps& steps, bool showEnds,
                  std::string_view error);
    void CloseUnit(AdUnitKind kind);
    void DestroyUnit(AdUnitKind kind);
    void RetryLoad(AdUnitKind kind, float delay);
    qf::Routine LoadWithDelay(AdUnitKind kind, float delay);
    float Draw(AdUnitKind kind, const AdDelay& delay);
    bool Holds(AdUnitKind kind, AdCondition condition);
    // Runs a phase's steps; false when a gate ended it.
    bool RunSteps(AdUnitKind kind, const AdSteps& steps, AdStepContext context);

    qf::Routine InitOnceTheRegionIsKnown();
    qf::Routine LoadAdsOnStart();
    qf::Routine AppOpenRequestRoutine();
    qf::Routine ShowAppOpenAdWhenAvaialable();
    qf::Routine ShowInterstitialAfterDelay();
    qf::Routine WaitForRewarded();

    // A load scheduled by name: cancels a pending one of the same name first.
    void InvokeLoadAppOpenAd(float delay);

    // The ad each unit put on screen, held until its show ends (closed, or failed to open), so that
    // its notice reaches the unit even when a load replaced and destroyed it meanwhile.
    std::array<Ad, kAdUnitCount> onScreen;
    // Each unit's latest request: a completion of an older one is discarded and its ad destroyed.
    uint64_t iAdRequest = 0, rAdRequest = 0, appOpenRequest = 0, onLoadingRequest = 0;
    qf::ListenerId appStateListener = 0;
    bool appStateSubscribed = false;
    std::string settingsFile = "ad settings";
    bool settingsUsable = true;
};

// A scene load is under way: the scene loader reports one, or the loading scene is active.
bool SceneLoadUnderWay();
// Random a to b on a low-end device, else `normal`.
float LowEndDelay(float a, float b, float normal);
// The wait before a failed load's retry: 2, 4, 8, 16, 32, then 64 s; only the exponent is capped,
// never the count.
float Backoff(int32_t attempt);

}  // namespace quiverfall
