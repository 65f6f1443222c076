// The beam caster's AI cycle.
#include "game/enemies/EnemyController.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

namespace quiverfall {

// Runs the beam attack as a timed loop: after 0.4 s, each pass waits 0.2 s and calls Attack(),
// which turns to the hero and then decides whether to fire.
void EnemyController::Reflect(qf::TypeBuilder<EnemyController>& t) {
    t.Base<ProjectileEnemiesBase>().Field("sciFiBeamScript", &EnemyController::sciFiBeamScript);
}

qf::Routine EnemyController::AiCycle() {
    co_await qf::WaitForSeconds(0.4);
    while (!IsDead()) {
        co_await qf::WaitForSeconds(0.2);
        // Death may come during the wait, so it is checked again before acting.
        if (IsDead()) break;
        // Skipping leads back to the wait, so a frozen enemy still yields each pass.
        if (IsFrozen()) continue;
        Attack();
        qf::PlatformLog::Info("Attack");
    }
}

void EnemyController::Attack() {
    if (!player) {
        player = GameManager::Hero();
    }
    LookAtHero();
    if (enemyName != EnemyName::Satrys || !player || !sciFiBeamScript) return;
    if (DistanceToHero() > attackRange || !HealthAlive()) return;
    const qf::Vector3 from = sciFiBeamScript->transform->GetPosition();
    sciFiBeamScript->Shoot(from, HeroPosition() - from + qf::Vector3(0, 0, 1));
    qf::PlatformLog::Info("Beam");
}

void EnemyController::StopCoroutines() {
    StopAllRoutines();
    // Ending the routine only prevents further shots; a beam already showing needs its own stop.
    if (sciFiBeamScript) sciFiBeamScript->Stop();
}

}  // namespace quiverfall
