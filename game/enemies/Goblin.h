// The goblin thrower: acts only while on screen, throws at once and waits between shots.
#pragma once

#include "game/enemies/ProjectileEnemiesBase.h"

namespace quiverfall {

class Goblin final : public ProjectileEnemiesBase {
    QF_COMPONENT(Goblin)
public:
    static void Reflect(qf::TypeBuilder<Goblin>& t);

    int numShots = 0;                         // shoot points of the running shoot routine
    float delayBetweenSingleShot = 0.5f;      // seconds after the shot of a single shoot point
    float delayBetweenShotsMultiple = 0.25f;  // seconds after each shot of several
    bool isDead = false;                      // its health was found dead by the alert step

    void Start() override;
    void FixedUpdate() override { UpdateVisibility(); }
    void Alert() override { FollowHero(isDead); }
    void Patrol() override {}
    void Attack() override { ThrowerAttackStep(false, true); }
    void Death() override {}
    void ShootRock() override;
    void StopCoroutines() override;
    qf::Routine AiCycle() override;
};

}  // namespace quiverfall
