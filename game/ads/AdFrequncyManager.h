// The cooldown between ads: when the last full-screen ad (and the last app-open ad) closed, in
// seconds of scaled game time, so time spent paused or under an ad does not count.
#pragma once

namespace quiverfall {

class AdFrequncyManager {
public:
    // Minimum game seconds between the close of one ad and the next gated show; set from
    // remote configuration at start.
    static inline float COOLDOWN_DURATION = 6;
    static inline float lastAdCloseTime = 0;
    static inline float appOpenlastAdCloseTime = 0;
    static inline float appOpenAdFrequncyTime = 6;

    // Dates both closes far enough back that the first ad is never held back.
    static void Init();
    // Every unit's close handler; the app-open one also calls OnAdClosedAppOpen.
    static void OnAdClosed();
    static void OnAdClosedAppOpen();
    // Whether the cooldown has passed since the last close (else one log line).
    static bool CanShowAd();
    static bool CanShowAppOpenAd();
};

}  // namespace quiverfall
