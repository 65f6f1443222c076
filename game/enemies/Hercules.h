// The heavy thrower: waits before each shot, and keeps its path agent off until the hero first
// comes within its follow range (the chase step then switches it on).
#pragma once

#include "game/enemies/ProjectileEnemiesBase.h"

namespace quiverfall {

class Hercules final : public ProjectileEnemiesBase {
    QF_COMPONENT(Hercules)
public:
    static void Reflect(qf::TypeBuilder<Hercules>& t);

    int numShots = 0;
    float delayBetweenSingleShot = 0.5f;     // seconds before the shot of a single shoot point
    float delayBetweenShotsMultiple = 0.3f;  // seconds before each shot of several
    bool isDead = false;

    void Start() override { InitEnemy(); }
    void Alert() override { FollowHero(isDead); }
    void Patrol() override {}
    void Attack() override { ThrowerAttackStep(true, false); }
    void Death() override {}
    void ShootRock() override {
        StartRoutine(Shoot(true, delayBetweenSingleShot, delayBetweenShotsMultiple, numShots));
    }
    void StopCoroutines() override { StopAllRoutines(); }
    qf::Routine AiCycle() override;
};

}  // namespace quiverfall
