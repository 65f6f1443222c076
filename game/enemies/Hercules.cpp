// The heavy thrower's AI cycle.
#include "game/enemies/Hercules.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Runs the heavy thrower's tick: after each 0.2 s wait it chases and then tries to attack, until
// the animation controller reports death.
void Hercules::Reflect(qf::TypeBuilder<Hercules>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("delayBetweenSingleShot", &Hercules::delayBetweenSingleShot)
        .Field("delayBetweenShotsMultiple", &Hercules::delayBetweenShotsMultiple);
}

qf::Routine Hercules::AiCycle() {
    while (!IsDead()) {
        co_await qf::WaitForSeconds(0.2);
        // Death may have come during the wait, so it is tested again before acting.
        if (IsDead()) break;
        if (IsFrozen()) continue;
        Alert();
        Attack();
    }
}

}  // namespace quiverfall
