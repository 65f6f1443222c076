// The heavy thrower's AI cycle.
#include "game/enemies/Hercules.h"

namespace quiverfall {

qf::Routine Hercules::AiCycle() {
    while (!IsDead()) {
        co_await qf::WaitForSeconds(0.2);
        if (IsDead()) break;
        if (IsFrozen()) continue;
        Alert();
        Attack();
    }
}

}  // namespace quiverfall
