// The device's answers to the ad code's memory questions; the device measurement and quality
// tiers grow here.
#pragma once

#include "engine/core/Engine.h"

namespace quiverfall {

class RenderSettingsManager : public qf::Component {
    QF_COMPONENT(RenderSettingsManager)
public:
    static inline qf::Handle<RenderSettingsManager> instance;
    // The device counts as low-end: the ad code waits longer before its loads.
    static inline bool isLowEndDevice = false;

    // Memory allows an ad to be loaded or shown (always, on this game's devices).
    static bool CanServeAd() { return true; }
    // A low-end device short of memory: only then do ads obey the cooldown (never, here).
    static bool LowEndDeviceOnLowMemory() { return false; }
};

}  // namespace quiverfall
