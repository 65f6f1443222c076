// The ad interface game code talks to: the ad manager implements it and publishes itself in
// Instance, which stays absent until an ad manager exists (callers test it first). Besides the
// abstract operations it carries small convenience operations that controls can be bound to.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "game/ads/AdLoadingStatus.h"

namespace quiverfall {

class MediationHandler : public qf::Component {
public:
    // What an ad call runs afterwards; may be empty.
    using Callback = std::function<void()>;

    // The live implementation; absent before an ad manager is created and after it is destroyed.
    static inline qf::Handle<MediationHandler> Instance;
    // Raised whenever a rewarded ad finishes loading.
    static inline qf::Event<> onLoadedRewardVideo;

    bool hasLoadingAd = false;                      // the on-loading interstitial is in use
    float waitBetweenRewardedNotLoadedRequest = 5;  // seconds the rewarded waiting screen waits
    AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus onLoadingAdStatus = AdLoadingStatus::NotLoaded;

    // An implementation that overrides Awake calls this one first.
    void Awake() override { Instance = this; }
    // An implementation without a first run of its own requests an interstitial.
    void Start() override { LoadAd(); }

    // A full-screen ad is on screen or about to be (so a caller waiting on a request that ends
    // with no callback knows when it is over).
    virtual bool IsAdOpen() const { return false; }

    virtual void ResetIsAdOpen() = 0;
    // Loaded, not closed and showable.
    virtual bool IsInterstitialAdReady() = 0;
    virtual bool IsVideoAdReady() = 0;
    virtual bool IsRewardedAdReady() = 0;
    virtual bool IsRewardedAdReady(bool isFallback) = 0;
    virtual bool IsOnLoadingAdReady() = 0;
    // Loads start now, are deferred while a scene load is under way, or are dropped when
    // offline; they never block.
    virtual void LoadInterstitial() = 0;
    virtual void LoadVideo() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void LoadOnLoadingAd() = 0;
    virtual void LoadAppOpenAd() = 0;
    // Shows when ready, else reports a failed show; never blocks.
    virtual void ShowInterstitial(Callback callback) = 0;
    virtual void ShowiADFallback(Callback callback) = 0;
    virtual void ShowInterstitialWithDelay() = 0;
    virtual void ShowVideo() = 0;
    // `shown` runs just before the ad is on screen, `reward` only when the reward is earned (or a
    // replacement interstitial is displayed), `notGiven` when nothing can be shown; a refused
    // call runs none of them.
    virtual void ShowRewardedVideo(Callback reward, Callback shown, Callback notGiven, std::string placement,
                                   bool shouldShowRuntimeLoading) = 0;
    virtual void ShowOnLoadingAd(Callback callback) = 0;
    virtual void ShowiADLoadingFallback(Callback callback) = 0;
    virtual void ShowOnLoadingAdWhenAvailable() = 0;

    // ---- convenience operations for controls -----------------------------------------------
    void LoadAd() { LoadInterstitial(); }
    void LoadAdLoading() { LoadOnLoadingAd(); }
    void LoadAdAppOpen() { LoadAppOpenAd(); }
    // The interstitial, else the on-loading interstitial.
    void ShowAd() { ShowiADFallback({}); }
    // The on-loading interstitial, else the interstitial.
    void ShowAdOnLoading() { ShowiADLoadingFallback({}); }
    // The interstitial after 1.5 s of real time.
    void ShowAdWithDelay() { ShowInterstitialWithDelay(); }
    // Obeys the remote switch for on-loading shows.
    void ShowAdOnLoadingWhenAvailable();
    // Waits up to `delay` real seconds for the loading scene or the menu, then shows an
    // interstitial (or reports "Admob:iAd:" + skipMenuName when memory and cooldown forbid).
    void ShowOptimizediAD(float delay, std::string skipMenuName);
    AdLoadingStatus GetIAdStatus() const { return iAdStatus; }
    void CallResetIsAdOpen() { ResetIsAdOpen(); }
    // Cross-promotion reports; nothing is displayed by them.
    void ShowPHCrossPromotion();
    void ClosePHCrossPromotion();
    void ShowCrossPromotion() {}
    void ClickCrossPromotion() {}
    void ClickPHCrossPromotion() {}
    void CloseCrossPromotion() {}

private:
    qf::Routine ShowOptimizediADWithDelay(float waitTime, std::string skipMenuName);
};

}  // namespace quiverfall
