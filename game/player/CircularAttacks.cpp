// A ring's pass damage and its rest.
#include "game/player/CircularAttacks.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/EnemyHealthController.h"

namespace quiverfall {

// Deals damage when an enemy's collider leaves the ring's trigger, and counts those passes in i.
// Each even count starts the Rest routine, which hides the ring through Show, waits, and shows it
// again. The count is never reset here, so it runs on across rests.
void CircularAttacks::Reflect(qf::TypeBuilder<CircularAttacks>& t) {
    t.Field("i", &CircularAttacks::i)
        .Field("Particle", &CircularAttacks::Particle)
        .Field("impactClip", &CircularAttacks::impactClip);
}

void CircularAttacks::OnTriggerExit(qf::Collider& other) {
    if (!other.gameObject->CompareTag("enemy")) return;
    auto* enemy = other.gameObject->GetComponent<EnemyHealthController>();
    // The collider may sit on a child of the enemy, so its parents are searched too.
    if (!enemy) enemy = other.gameObject->GetComponentInParent<EnemyHealthController>();
    enemyHealthController = enemy;
    // A dead enemy is remembered but neither hurt nor counted, so it cannot bring on a rest.
    if (!enemy || enemy->isDead) return;
    i += 1;
    enemy->HitEffect(kDamage);
    if (impactClip) impactClip->Play();
    // Two enemies leaving once each bring a rest just as one enemy leaving twice does.
    if (i % 2 == 0) StartRoutine(Rest());
}

qf::Routine CircularAttacks::Rest() {
    Show(false);
    co_await qf::WaitForSeconds(kRestSeconds);
    Show(true);
}

// Switching the collider off ends its contacts without an exit, so resting counts no pass.
void CircularAttacks::Show(bool shown) {
    if (auto* mesh = GetComponent<qf::MeshRenderer>()) mesh->SetEnabled(shown);
    if (auto* volume = GetComponent<qf::Collider>()) volume->SetEnabled(shown);
    if (Particle) Particle->gameObject->SetActive(shown);
}

}  // namespace quiverfall
