// The goblin's AI cycle and throw.
#include "game/enemies/Goblin.h"

#include "engine/content/Content.h"

namespace quiverfall {

void Goblin::Reflect(qf::TypeBuilder<Goblin>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("delayBetweenSingleShot", &Goblin::delayBetweenSingleShot)
        .Field("delayBetweenShotsMultiple", &Goblin::delayBetweenShotsMultiple);
}

void Goblin::Start() {
    mainCameraObj = qf::Camera::Main();
    InitEnemy();
}

// Off screen (or frozen) a tick does nothing at all; the cycle goes on and acts again once the goblin is seen.
qf::Routine Goblin::AiCycle() {
    if (agent) agent->SetEnabled(true);
    co_await qf::WaitForSeconds(2);
    tempTime = 0;
    canAttack = false;
    aiCycleStarted = true;
    while (!IsDead()) {
        co_await qf::WaitForSeconds(0.2);
        if (IsDead() || IsFrozen() || !isVisibleForCamera) continue;
        Alert();
        Attack();
    }
}

void Goblin::ShootRock() {
    if (isVisibleForCamera) StartRoutine(Shoot(false, delayBetweenSingleShot, delayBetweenShotsMultiple, numShots));
}

void Goblin::StopCoroutines() {
    if (agent && agent->IsEnabled()) agent->SetStopped(true);
    StopAllRoutines();
}

}  // namespace quiverfall
