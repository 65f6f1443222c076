// A ranged enemy kind for the game's test fixtures that does nothing by itself: the level hands
// its values to it, the target finder and the arrows see it as a thrower.
#pragma once

#include "game/enemies/ProjectileEnemiesBase.h"

namespace quiverfall::testing {

class TestThrower : public ProjectileEnemiesBase {
    QF_COMPONENT(TestThrower)
public:
    static void Reflect(qf::TypeBuilder<TestThrower>&) {}
    void Alert() override {}
    void Patrol() override {}
    void Attack() override {}
    void Death() override {}
    void ShootRock() override {}
    void StopCoroutines() override { StopAllRoutines(); }
    qf::Routine AiCycle() override { co_return; }
    void Start() override {}
};

}  // namespace quiverfall::testing
