// Start values of the process-wide switches.
#include "game/shared/Constant.h"

#include "game/shared/Platform.h"

namespace quiverfall {

// Answers the reachability question through Platform and puts the process-wide switches back to
// their start values.
bool Constant::isInternetReachable() {
    return Platform::IsInternetReachable();
}

// Repeats the header's initialisers by hand, so a changed start value must be edited in both
// places.
void Constant::Reset() {
    currentLevel = 1;
    SFX = Music = true;
    isAdmobInitialized = false;
    canBlockAppOpenAd = false;
    canShowGARemoteAppOpenAd = canShowGARemoteLoadingAd = true;
    forceShowOnLowMemory = true;
    noAdCriticalMem = inventory_rv = true;
    showCPAd = false;
    ifUserGeoIsCN = false;
    isUserGeoKnown = false;
    AIDifficultyIncrease = 0;
    AI_Noise_Hearing = 1.0f;
    isLowEndDevice = false;
    explicitPlayerCameraFar = explicitSecondaryCameraFar = -100;
}

}  // namespace quiverfall
