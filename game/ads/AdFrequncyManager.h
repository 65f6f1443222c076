// The cooldown between two gated ad shows, set from remote configuration at start.
#pragma once

namespace quiverfall {

class AdFrequncyManager {
public:
    // Minimum game seconds between the close of one ad and the next gated show.
    static inline float COOLDOWN_DURATION = 6;
};

}  // namespace quiverfall
