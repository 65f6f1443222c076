// Numbers as the HUD shows them: whole values without a fraction, others in their shortest form
// ("5", "5.5", "87.5").
#pragma once

#include <cstdio>
#include <string>

namespace quiverfall {

inline std::string FormatNumber(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace quiverfall
