// Damage, death and the target marker of an enemy.
#include "game/enemies/EnemyHealthController.h"

#include "engine/core/Layers.h"
#include "game/core/EventHandler.h"
#include "game/enemies/EnemyAnimationController.h"

namespace quiverfall {

void EnemyHealthController::HitEffect(float damage) {
    currentHealth -= damage / totalHealth;
    if (currentHealth <= 0 && !isDead) Die();
}

// The enemy stops being a target (arrows hurt only "enemy", the search skips "IgnoreBullet")
// before the death event, whose listeners rely on it.
void EnemyHealthController::Die() {
    isDead = true;
    gameObject->tag = "Untagged";
    gameObject->layer = qf::Layers::IgnoreBullet;
    auto* animation = GetComponent<EnemyAnimationController>();
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnDeathInvoke();
    if (animation) animation->dead = true;
    DeactivateIndicator();
}

void EnemyHealthController::IndicatesEnemy() {
    if (glowIndicator) glowIndicator->SetActive(true);
}

void EnemyHealthController::DeactivateIndicator() {
    if (glowIndicator) glowIndicator->SetActive(false);
}

}  // namespace quiverfall
