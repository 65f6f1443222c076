// The ad manager's lifecycle codes and their analytics design events ("Admob:iAd:ShowCall").
#pragma once

#include <cstdint>
#include <string_view>

namespace quiverfall {

enum class AdmobGAEvents : int32_t {
    Initializing = 0,
    Initialized = 1,
    LoadOnLoadingInterstitialAd = 2,
    OnLoadingInterstitialAdLoaded = 3,
    ShowOnLoadingInterstitialAd = 4,
    OnLoadingInterstitialAdWillDisplay = 5,
    OnLoadingInterstitialAdDisplayed = 6,
    OnLoadingInterstitialAdNoInventory = 7,
    OnLoadingInterstitialAdClicked = 8,
    OnLoadingInterstitialAdClosed = 9,
    LoadInterstitialAd = 10,
    LoadVideoAd = 11,
    LoadRewardedAd = 12,
    InterstitialAdLoaded = 13,
    VideoAdLoaded = 14,
    RewardedAdLoaded = 15,
    ShowInterstitialAd = 16,
    ShowVideoAd = 17,
    ShowRewardedAd = 18,
    InterstitialAdWillDisplay = 19,
    VideoAdWillDisplay = 20,
    RewardedAdWillDisplay = 21,
    InterstitialAdDisplayed = 22,
    VideoAdDisplayed = 23,
    RewardedAdDisplayed = 24,
    InterstitialAdNoInventory = 25,
    VideoAdNoInventory = 26,
    RewardedAdNoInventory = 27,
    RewardedAdStarted = 28,
    RewardedAdReward = 29,
    InterstitialAdClicked = 30,
    VideoAdClicked = 31,
    RewardedAdClicked = 32,
    InterstitialAdClosed = 33,
    VideoAdClosed = 34,
    RewardedAdClosed = 35,
    AdaptersInitialized = 36,
    AdaptersNotInitialized = 37,
    RewardedAdPaidEvent = 38,
    InterstitialAdPaidEvent = 39,
    LoadingInterstitialAdPaidEvent = 40,
    AppOpenAdLoaded = 41,
    AppOpenAdNoInventory = 42,
    AppOpenAdClosed = 43,
    AppOpenAdDisplayed = 44,
    ShowAppOpenAd = 45,
    AppOpenAdWillDisplay = 46,
    LoadAppOpenAd = 47,
    OnLoadingAdLoaded = 48,
    OnLoadingAdNoInventory = 49,
    OnLoadingAdClosed = 50,
    OnLoadingAdDisplayed = 51,
    ShowOnLoadingAd = 52,
    OnLoadingAdWillDisplay = 53,
    LoadOnLoadingAd = 54,
    OnLoadingAdClicked = 55,
};

class AdmobGA_Helper {
public:
    // Sends the design event of a lifecycle code; a value outside 0 to 55 sends nothing.
    static void GA_Log(AdmobGAEvents code);
    // A design event through the facade; lost when no facade exists.
    static void LogGAEvent(std::string_view name);
    // The design-event name of a code, or empty for a value outside 0 to 55.
    static std::string_view EventName(AdmobGAEvents code);
};

}  // namespace quiverfall
