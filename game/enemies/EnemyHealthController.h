// An enemy's health. Here: the damage the hero's arrows deal, the death that takes the enemy out
// of the fight, and the target marker the hero's target finder switches.
#pragma once

#include "engine/core/Engine.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class EnemyHealthController : public qf::Component {
    QF_COMPONENT(EnemyHealthController)
public:
    static void Reflect(qf::TypeBuilder<EnemyHealthController>& t);

    qf::Handle<qf::GameObject> glowIndicator;  // the marker on the enemy the hero targets
    float totalHealth = 100;  // health points; damage is divided by it
    float currentHealth = 1;  // remaining fraction: 1 full, at or below 0 dead
    // Set once, at the start of the death sequence; never cleared.
    bool isDead = false;

    bool IsDead() const { return isDead; }

    // Takes `damage` health points; the first hit that leaves nothing starts the death.
    void HitEffect(float damage);
    void IndicatesEnemy();
    void DeactivateIndicator();

private:
    void Die();
};

}  // namespace quiverfall
