// A quality preset as authored data: what a tuned profile would set for a device tier. Kept
// by the render settings manager; nothing in the game reads it yet.
#pragma once

#include "engine/content/ContentFwd.h"
#include "game/device/DeviceTier.h"

namespace quiverfall {

struct QualityParameters {
    bool profileAdjusted = false;
    DeviceTier myDeviceTier = DeviceTier::VeryLow;
    float deviceScore = 0;
    float mainCamFar = 0;
    float secondaryCamFar = 0;
    int shadowSettings = 0;
    bool activateHighMeshSet = false;

    static void Reflect(qf::TypeBuilder<QualityParameters>& t);
};

}  // namespace quiverfall
