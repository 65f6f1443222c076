// An enemy's legs: walks it along its patrol points with a pause at each, sends its path agent
// after the hero, stops it to attack and switches the agent off when the enemy is finished. The
// enemy kinds call it from their AI tick; patrolling, waiting and chasing are only the outcome of
// the last calls.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"

namespace quiverfall {

class EnemyAnimationController;

class EnemyPetrolling : public qf::Component {
    QF_COMPONENT(EnemyPetrolling)
public:
    static void Reflect(qf::TypeBuilder<EnemyPetrolling>& t);

    qf::Handle<EnemyAnimationController> enemyAnim;           // may be absent
    std::vector<qf::Handle<qf::Transform>> patrollingPoints;  // the route, in order
    qf::Handle<qf::NavMeshAgent> agent;                       // the one on this object, else the template's
    int patrollingIndex = 0;
    float distance = 0;  // to the current point at the last patrol step
    qf::Handle<qf::Transform> tempPatrol;
    bool canShoot = false;  // set on reaching a point, cleared when walking on

    void Awake() override;
    void Start() override;

    // Stops the agent and faces the hero.
    void AttackStarts();
    // Sends the agent after the hero, 1 unit short on each axis; a disabled agent is only
    // switched on, and moves from the next step.
    void StartFollowingPlayer();
    void StopAgentToFollow();
    // One patrol step: walk to the current point, or wait there and advance 2 s later (every step
    // spent at a point schedules one more advance).
    void PatrollingStarts();
    void Attack_Splash();
    void MoveToNextPatrolPoint();
};

// The leaner variant: no pause at a point, and a haptic pulse for the splash.
class EnemyStateHandler : public qf::Component {
    QF_COMPONENT(EnemyStateHandler)
public:
    static void Reflect(qf::TypeBuilder<EnemyStateHandler>& t);

    qf::Handle<EnemyAnimationController> enemyAnim;
    std::vector<qf::Handle<qf::Transform>> petrollingPoints;
    qf::Handle<qf::NavMeshAgent> agent;  // template
    int petrollingIndex = 0;
    float distance = 0;
    qf::Handle<qf::Transform> tempPetrol;

    void Start() override;
    void AttackStarts();
    void StartFollowingPlayer();
    void StopAgentToFollow();
    void PetrollingStarts();
    void Attack_Splash();
};

}  // namespace quiverfall
