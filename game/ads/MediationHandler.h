// The ad interface game code talks to: the ad manager implements it and publishes itself in
// Instance, which stays absent until an ad manager exists (callers test it first).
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

    bool hasLoadingAd = false;  // the on-loading interstitial is in use
    float waitBetweenRewardedNotLoadedRequest = 5;  // seconds the rewarded waiting screen waits
    AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;
    AdLoadingStatus onLoadingAdStatus = AdLoadingStatus::NotLoaded;

    // An implementation that overrides Awake calls this one first.
    void Awake() override { Instance = this; }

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
};

}  // namespace quiverfall
