// An enemy's small state machine, driven from outside: the projectile thrower switches it to
// Attack at every throw, a hit switches it to Hit (and a melee enemy on to Chase). It also runs
// the freeze-particle routine.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "game/enemies/EnemyBaseState.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

class EnemyAnimationController;
class EnemiesBase;

class EnemyStateManager : public qf::Component {
    QF_COMPONENT(EnemyStateManager)
public:
    static void Reflect(qf::TypeBuilder<EnemyStateManager>& t);

    // The shared states, one set for the whole program.
    static inline EnemyIdleState idleState;
    static inline EnemyChaseState chaseState;
    static inline EnemyAttackState attackState;
    static inline EnemyDeathState deathState;
    static inline EnemyHitState hitState;

    EnemyBaseState* CurrentEnemyState = nullptr;  // the state last entered
    qf::Handle<EnemyAnimationController> enemyAnimationController;
    qf::Handle<qf::NavMeshAgent> navMeshAgent;
    qf::Handle<EnemiesBase> enemiesBase;
    bool IsChasing = true;  // public flags for other components
    bool CanTakeDamage = true;
    bool canPlayParticle = false;  // template: arms the freeze-particle routine
    qf::RoutineHandle particleCoroutine;

    void Awake() override;
    void Update() override;

    // Idle, Chase, Attack, Death and Hit; Patrol and anything else leave the state as it is.
    void ChangeEnemyState(EnemyStates newEnemyState);
    // Leaves the current state and enters `newState`, even when it is the same one.
    void ChangeEnemyState(EnemyBaseState& newState);

    // Restarts the freeze-particle routine.
    void StartParticleCoroutine();
    qf::Routine ParticleCoroutine() { return Particle(); }
    qf::Routine Particle();
};

}  // namespace quiverfall
