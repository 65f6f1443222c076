// The rules around the units' shows (their own gates are the units' rows): game time stands
// still while any ad is up, a one-second lock against double show calls, the fallback
// interstitials of a missing ad, the rewarded not-available path and the rewarded waiting screen.
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdmobGA_Helper.h"
#include "game/ads/Analytics.h"
#include "game/device/RenderSettingsManager.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

namespace {
void Direct(std::string_view text) {
    qf::PlatformLog::Info(text);
}
}  // namespace

// ---- time freeze and lock ------------------------------------------------------------------------

// Time stands still while any ad is on screen, whatever was asked for meanwhile: a refused call
// under another ad says no ad of its own is opening, not that the screen is free.
void AdmobAdsManager::Update() {
    if (gamePaused) return;  // the game holds time at 0 itself; the ad leaves it alone
    if (IsAdOpen()) {
        isTimeScaleChanged = true;
        qf::Time::SetTimeScale(0);
    } else if (isTimeScaleChanged) {
        qf::Time::SetTimeScale(1);
        isTimeScaleChanged = false;
    }
}

// Only the game's own pause counts: time held at 0 by an ad already on screen is not one, or the
// second ad's close would leave the game frozen for good.
void AdmobAdsManager::GameWasPaused() {
    gamePaused = qf::Time::TimeScale() == 0 && !isTimeScaleChanged;
}

void AdmobAdsManager::ResetIsAdOpen() {
    isAdOpen = false;
}

// The release counts scaled time, so the lock lasts while the ad is up and 1 s beyond.
void AdmobAdsManager::NoAdShownCallInASecond() {
    noAdShownCallInASecond = true;
    Invoke("ResetAdShownCall", 1, [this] { ResetAdShownCall(); });
}

void AdmobAdsManager::ResetAdShownCall() {
    noAdShownCallInASecond = false;
}

// ---- interstitial show -----------------------------------------------------------------------------

qf::Routine AdmobAdsManager::ShowInterstitialAfterDelay() {
    // Real time is used so that the wait also ends when the game clock stands at 0.
    co_await qf::WaitForSecondsRealtime(1.5);
    ShowInterstitial({});
    qf::Time::SetTimeScale(1);
}

void AdmobAdsManager::ShowInterstitialWithDelay() {
    StartRoutine(ShowInterstitialAfterDelay());
}

// ---- rewarded show ---------------------------------------------------------------------------------

void AdmobAdsManager::RewardedNotReady(const Callback& reward, bool shouldShowRuntimeLoading) {
    auto failedShow = [this] {
        Analytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "admob", "RewardedAd",
                              Analytics::AdErrorOf(latestRewardedErrorMessage));
    };
    if (!shouldShowRuntimeLoading) {
        OnRewardedAdNotAvailable();
        isAdOpen = false;
        failedShow();
        Logger::Log("ZQ >> AdEvent:rAd:FailedShow");
        Direct("Loading Run Time False");
        return;
    }
    Direct("Loading Run Time");
    if (!Constant::isInternetReachable()) {
        LogWaitingScreen("InternetNotAvailable");
        OnRewardedAdNotAvailable();
        failedShow();
        Logger::Log("ZQ >> AdEvent:rAd:FailedShow");
        isAdOpen = false;
        return;
    }
    failedShow();
    AdmobGA_Helper::LogGAEvent("Admob:rAd:FallbackShowCall");
    // Tested before the callbacks are given up: once they are cleared, the replacement is the one
    // remaining way to a reward.
    if (AnyFallBackiADReady()) {
        if (actionOnAdShown) actionOnAdShown();
        actionOnAdShown = {};
        actionOnRewardNotGiven = {};  // served by the replacement, whose display brings the reward
        rewardedDelegateCache = {};
        ShowiADRewardedFallback(reward);
        return;
    }
    AdmobGA_Helper::LogGAEvent("Admob:rAd:NoFallbackAd");
    OnRewardedAdNotAvailable();
    isAdOpen = false;
    Direct("Loading Run Time False");
}

void AdmobAdsManager::OnRewardedAdNotAvailable() {
    // Cleared before the call, so a new request made by the callback keeps its own callbacks.
    Callback notGiven = std::move(actionOnRewardNotGiven);
    // Cleared explicitly, so nothing rests on what the move left behind.
    actionOnAdShown = {};
    actionOnRewardNotGiven = {};
    rewardedDelegateCache = {};
    if (notGiven) notGiven();
}

bool AdmobAdsManager::IsRewardedAdReady(bool isFallback) {
    if (IsRewardedAdReady()) return true;
    StartRoutine(LoadWithDelay(AdUnitKind::Rewarded, 1.5f));
    return isFallback ? AnyFallBackiADReady() : false;
}

// ---- fallback chains -------------------------------------------------------------------------------

bool AdmobAdsManager::AnyFallBackiADReady() {
    return IsInterstitialAdReady() || IsOnLoadingAdReady();
}

void AdmobAdsManager::ShowiADFallback(Callback callback) {
    if (IsInterstitialAdReady()) {
        ShowInterstitial(std::move(callback));
        return;
    }
    // Counts as a show call of the missing interstitial and may schedule its reload before the
    // on-loading unit takes over.
    Event_iADNoInventory();
    AdmobGA_Helper::LogGAEvent("Admob:iAd:ShowFallback");
    ShowOnLoadingAd(std::move(callback));
}

// Mirror image of ShowiADFallback: the on-loading unit goes first and the interstitial stands in.
void AdmobAdsManager::ShowiADLoadingFallback(Callback callback) {
    if (IsOnLoadingAdReady()) {
        ShowOnLoadingAd(std::move(callback));
        return;
    }
    Event_iLoadingAdNoInventory();
    AdmobGA_Helper::LogGAEvent("Admob:OnLoadingAd:ShowFallback");
    ShowInterstitial(std::move(callback));
}

// The on-loading unit is preferred.
void AdmobAdsManager::ShowiADRewardedFallback(Callback callback) {
    if (IsOnLoadingAdReady()) {
        AdmobGA_Helper::LogGAEvent("Admob:rAd:Fallback1");
        ShowOnLoadingAd(std::move(callback));
        return;
    }
    Event_iLoadingAdNoInventory();
    AdmobGA_Helper::LogGAEvent("Admob:rAd:Fallback2");
    ShowInterstitial(std::move(callback));
}

void AdmobAdsManager::Event_iADNoInventory() {
    Logger::Log("ZQ >> Admob:iad:ShowCall");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::ShowInterstitialAd);
    if (interstitial) return;
    StartRoutine(LoadWithDelay(AdUnitKind::Interstitial, LowEndDelay(5, 7, 5)));
    Analytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "admob", "InterstitialPlacement",
                          Analytics::AdErrorOf(latestInterstitialError));
    Logger::Log("ZQ >> AdEvent:iAd:FailedShow");
}

void AdmobAdsManager::Event_iLoadingAdNoInventory() {
    Logger::Log("ZQ >> Admob:onLoadingAd:ShowCall");
    AdmobGA_Helper::GA_Log(AdmobGAEvents::ShowOnLoadingAd);
    if (onLoadingInterstitial) return;
    StartRoutine(LoadWithDelay(AdUnitKind::OnLoading, LowEndDelay(5, 7, 5)));
    Analytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::Interstitial, "admob", "OnLoadingAdPlacement",
                          Analytics::AdErrorOf(latestOnLoadingError));
    Logger::Log("ZQ >> AdEvent:onLoadingAd:FailedShow");
}

// ---- the rewarded waiting screen -------------------------------------------------------------------

void AdmobAdsManager::LogWaitingScreen(std::string_view word) {
    if (Analytics* analytics = Analytics::Instance.Get()) analytics->LogDesignEvent("AdSpinner:" + std::string(word));
}

// Puts up the waiting screen and makes sure a load is under way. A load already in flight is
// reused, and WaitForRewarded then decides how the request ends.
void AdmobAdsManager::LoadAdOnRuntime() {
    isRuntimeAdLoading = true;
    if (waitingScreen) waitingScreen->SetActive(true);
    LogWaitingScreen("Show");
    if (rAdStatus == AdLoadingStatus::Loading) {
        LogWaitingScreen("AlreadyLoading");
    } else {
        LogWaitingScreen("AdRequest");
        LoadRewardedVideo();
    }
    StartRoutine(WaitForRewarded());
}

qf::Routine AdmobAdsManager::WaitForRewarded() {
    float waited = 0;
    bool ready = false;
    while (waited < waitBetweenRewardedNotLoadedRequest) {
        // Polls twice a second on real time, so a frozen game clock does not stall the screen. The
        // first check comes after 0.5 s, and the limit is rounded up to a whole step: a limit of
        // 1.2 allows checks at 0.5, 1.0 and 1.5.
        co_await qf::WaitForSecondsRealtime(0.5);
        waited += 0.5f;
        if ((ready = IsRewardedAdReady())) break;
    }
    LogWaitingScreen("Close");
    if (waitingScreen) waitingScreen->SetActive(false);
    if (ready) {
        LogWaitingScreen("AdDisplayed");
        // The stored members are passed by value, so the call can overwrite and clear them without
        // losing its own arguments.
        ShowRewardedVideo(rewardedDelegateCache, actionOnAdShown, {}, RewardedPlacementCache, true);
    } else {
        OnRewardedAdNotAvailable();
        LogWaitingScreen("AdNotLoaded");
    }
    isRuntimeAdLoading = false;
}

}  // namespace quiverfall
