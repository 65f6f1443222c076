// The beam caster: a Satrys that turns to the hero and, at every AI tick with the hero in range,
// fires its beam. It has no pool, no attack interval and hands no health on.
#pragma once

#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/BeamEffect.h"

namespace quiverfall {

class EnemyController final : public ProjectileEnemiesBase {
    QF_COMPONENT(EnemyController)
public:
    static void Reflect(qf::TypeBuilder<EnemyController>& t);

    qf::Handle<BeamEffect> sciFiBeamScript;

    void Start() override { StartRoutine(AiCycle()); }
    void Alert() override {}
    void Patrol() override {}
    void Attack() override;
    void Death() override {}
    void ShootRock() override {}
    // The death sequence calls it: the AI routine ends and a showing beam goes out.
    void StopCoroutines() override;
    qf::Routine AiCycle() override;
};

}  // namespace quiverfall
