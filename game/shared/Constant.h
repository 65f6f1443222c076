// Process-wide switches of the game. Not stored: each starts from its start value at every launch.
#pragma once

namespace quiverfall {

class Constant {
public:
    static inline int currentLevel = 1;  // 0-based index of the level being played
    static inline bool SFX = true;
    static inline bool Music = true;
    static inline bool isAdmobInitialized = false;
    static inline bool canBlockAppOpenAd = false;  // another full-screen ad is on screen
    static inline bool canShowGARemoteAppOpenAd = true;
    static inline bool canShowGARemoteLoadingAd = true;
    static inline bool forceShowOnLowMemory = true;
    static inline bool noAdCriticalMem = true;
    static inline bool inventory_rv = true;
    static inline bool showCPAd = false;
    static inline bool ifUserGeoIsCN = false;   // blocked region: no analytics events, no ads
    static inline bool isUserGeoKnown = false;  // from this run's remote configuration or the last run's
    static inline int AIDifficultyIncrease = 0;
    static inline float AI_Noise_Hearing = 1.0f;
    static inline bool isLowEndDevice = false;
    static inline float explicitPlayerCameraFar = -100;
    static inline float explicitSecondaryCameraFar = -100;

    // Reachability through the carrier or a local network, as the device reports it.
    static bool isInternetReachable();

    // Back to the start values (a new launch; tests).
    static void Reset();
};

}  // namespace quiverfall
