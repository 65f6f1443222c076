// The device tiers of the start-up quality choice and the steps of the engine's texture
// resolution limit (each step halves the textures).
#pragma once

#include "engine/content/EnumNames.h"

namespace quiverfall {

enum class DeviceTier { VeryLow = 0, Low = 1, Med = 2, High = 3 };
QF_ENUM_NAMES(DeviceTier, VeryLow, Low, Med, High)

enum class TextureSizes { High = 0, Half = 1, Quater = 2, Eighth = 3 };
QF_ENUM_NAMES(TextureSizes, High, Half, Quater, Eighth)

}  // namespace quiverfall
