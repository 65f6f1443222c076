// Patrol, chase and the stop to attack.
#include "game/enemies/EnemyPetrolling.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyAnimationController.h"

namespace quiverfall {

// Moves an enemy by giving orders to its path agent, in two variants whose steps are called from
// outside. Both keep a handle to the current patrol point beside the route index; Start fills it
// and each advance replaces it. EnemyPetrolling waits at a point and advances through a delayed
// call, made by the name Reflect registers, while EnemyStateHandler advances in the very step that
// finds it there. AttackStarts only stops the agent, which a later walk or chase step undoes,
// whereas StopAgentToFollow disables it.
void EnemyPetrolling::Reflect(qf::TypeBuilder<EnemyPetrolling>& t) {
    t.Field("enemyAnim", &EnemyPetrolling::enemyAnim)
        .Field("patrollingPoints", &EnemyPetrolling::patrollingPoints)
        .Field("agent", &EnemyPetrolling::agent)
        .Field("patrollingIndex", &EnemyPetrolling::patrollingIndex)
        .Method("MoveToNextPatrolPoint", &EnemyPetrolling::MoveToNextPatrolPoint)
        .Method("Attack_Splash", &EnemyPetrolling::Attack_Splash);
}

void EnemyStateHandler::Reflect(qf::TypeBuilder<EnemyStateHandler>& t) {
    t.Field("enemyAnim", &EnemyStateHandler::enemyAnim)
        .Field("petrollingPoints", &EnemyStateHandler::petrollingPoints)
        .Field("agent", &EnemyStateHandler::agent)
        .Field("petrollingIndex", &EnemyStateHandler::petrollingIndex)
        .Method("Attack_Splash", &EnemyStateHandler::Attack_Splash);
}

namespace {

constexpr float kAtPoint = 0.7f;          // world units: close enough to a patrol point
constexpr float kPauseAtPoint = 2;        // seconds before walking on
const qf::Vector3 kShortOfHero{1, 1, 1};  // the chase aims this far short of the hero

qf::Transform* Hero() {
    // Looked up on each call, so no reference to a hero is kept between steps.
    qf::GameObject* hero = GameManager::Hero();
    return hero ? hero->transform : nullptr;
}

// Turns about the vertical only, so the enemy stays upright whatever the heights.
void Face(qf::Transform& self, const qf::Transform* hero) {
    if (!hero) return;
    qf::Vector3 target = hero->GetPosition();
    target.y = self.GetPosition().y;
    // With the hero straight above or below, the levelled target falls on the enemy itself and
    // gives no direction to look in. An enemy at (2, 0, 3) under a hero at (2, 5, 3) gets distance
    // 0 and keeps its heading.
    if (qf::math::Distance(target, self.GetPosition()) > qf::math::kEpsilon) self.LookAt(target);
}

}  // namespace

// ---- EnemyPetrolling ----

void EnemyPetrolling::Awake() {
    // An agent on this object replaces the one the template set; without one, the template's
    // stays.
    if (auto* own = GetComponent<qf::NavMeshAgent>()) agent = own;
}

void EnemyPetrolling::Start() {
    // The index is authored data, so it is checked before use; one outside the route leaves
    // tempPatrol empty instead of reading past the vector.
    if (!patrollingPoints.empty() && patrollingIndex >= 0 &&
        patrollingIndex < static_cast<int>(patrollingPoints.size()))
        tempPatrol = patrollingPoints[static_cast<size_t>(patrollingIndex)];
}

void EnemyPetrolling::AttackStarts() {
    if (agent) agent->SetStopped(true);
    Face(*transform, Hero());
}

void EnemyPetrolling::StartFollowingPlayer() {
    if (!agent) return;
    if (agent->IsEnabled()) agent->SetStopped(false);
    qf::Transform* hero = Hero();
    if (agent->IsEnabled() && hero) {
        // The offset is taken along the world axes: a hero at (5, 0, 5) gives the destination (4,
        // -1, 4).
        agent->SetDestination(hero->GetPosition() - kShortOfHero);
        return;
    }
    agent->SetEnabled(true);
}

void EnemyPetrolling::StopAgentToFollow() {
    // This lasts until StartFollowingPlayer enables the agent again; FollowHero keeps the two
    // apart by testing the health first.
    if (agent) agent->SetEnabled(false);
}

void EnemyPetrolling::PatrollingStarts() {
    if (patrollingPoints.empty() || (enemyAnim && enemyAnim->dead)) return;
    if (patrollingIndex < 0 || patrollingIndex >= static_cast<int>(patrollingPoints.size())) {
        patrollingIndex = 0;
        return;
    }
    if (!tempPatrol) return;
    // Measured in three dimensions, so height counts too: 0.6 away is at the point, 0.8 is still
    // walking.
    distance = qf::math::Distance(transform->GetPosition(), tempPatrol->GetPosition());
    if (distance <= kAtPoint) {
        if (agent) agent->SetStopped(true);
        canShoot = true;
        // Not merged with advances already pending: each one moves the route a point on.
        Invoke("MoveToNextPatrolPoint", kPauseAtPoint);
        return;
    }
    if (agent) {
        agent->SetStopped(false);
        agent->SetDestination(tempPatrol->GetPosition());
    }
    if (enemyAnim) enemyAnim->Walk(true);
    // Spent on the first walking step after a point, so the splash comes once per departure and
    // not at every step.
    if (canShoot) {
        Attack_Splash();
        canShoot = false;
    }
}

void EnemyPetrolling::Attack_Splash() {
    qf::PlatformLog::Info("ATTAcking");
}

void EnemyPetrolling::MoveToNextPatrolPoint() {
    // Also keeps the modulo below from dividing by zero.
    if (patrollingPoints.empty()) return;
    // Wraps to the start of the route: with 3 points, index 2 goes to 0.
    patrollingIndex = (patrollingIndex + 1) % static_cast<int>(patrollingPoints.size());
    tempPatrol = patrollingPoints[static_cast<size_t>(patrollingIndex)];
    canShoot = true;
    // Only lifts the stop made on arrival; the new destination is set by the next
    // PatrollingStarts.
    if (agent) agent->SetStopped(false);
}

// ---- EnemyStateHandler ----

void EnemyStateHandler::Start() {
    if (!petrollingPoints.empty() && petrollingIndex >= 0 &&
        petrollingIndex < static_cast<int>(petrollingPoints.size()))
        tempPetrol = petrollingPoints[static_cast<size_t>(petrollingIndex)];
}

void EnemyStateHandler::AttackStarts() {
    if (agent) agent->SetStopped(true);
    Face(*transform, Hero());
}

void EnemyStateHandler::StartFollowingPlayer() {
    qf::Transform* hero = Hero();
    // Without a hero the agent keeps its last order, stopped or moving.
    if (!agent || !hero) return;
    agent->SetStopped(false);
    agent->SetDestination(hero->GetPosition() - kShortOfHero);
}

void EnemyStateHandler::StopAgentToFollow() {
    if (agent) agent->SetEnabled(false);
}

void EnemyStateHandler::PetrollingStarts() {
    if (petrollingPoints.empty() || (enemyAnim && enemyAnim->dead)) return;
    const int count = static_cast<int>(petrollingPoints.size());
    if (petrollingIndex < 0 || petrollingIndex >= count) {
        petrollingIndex = 0;
        return;
    }
    if (tempPetrol) {
        distance = qf::math::Distance(transform->GetPosition(), tempPetrol->GetPosition());
        if (distance <= kAtPoint) {
            // Advancing before the agent is given its destination means this same step already
            // sends it to the next point. With 4 points, index 3 wraps to 0.
            petrollingIndex = (petrollingIndex + 1) % count;
            tempPetrol = petrollingPoints[static_cast<size_t>(petrollingIndex)];
        }
    }
    if (agent) {
        agent->SetStopped(false);
        if (tempPetrol) agent->SetDestination(tempPetrol->GetPosition());
    }
    if (enemyAnim) enemyAnim->Walk(true);
}

void EnemyStateHandler::Attack_Splash() {
    qf::Haptics::Play(qf::HapticPulse::Medium);
}

}  // namespace quiverfall
