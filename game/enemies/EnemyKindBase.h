// The base of every enemy kind, melee and ranged: the name, ranges and health its template sets,
// its helper components, its link to the hero, and the follow rule both families share.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

class EnemyAnimationController;
class EnemyHealthController;
class EnemyPetrolling;
class GameManager;

class EnemyKindBase : public qf::Component {
public:
    // The fields both families' templates set, declared once for their `Base<>`.
    static void Reflect(qf::TypeBuilder<EnemyKindBase>& t);

    EnemyName enemyName = EnemyName::Goblin;
    float attackRange = 0;  // world units
    float followRange = 0;
    float totalHealth = 0;  // handed on to the health component at start-up
    // Read by the hero's target finder; the kinds that test visibility keep it up to date, the
    // melee kinds leave it set.
    bool isVisibleForCamera = true;
    qf::Handle<qf::NavMeshAgent> agent;
    qf::Handle<EnemyAnimationController> enemyAnimationController;
    qf::Handle<EnemyHealthController> enemyHealthController;
    qf::Handle<EnemyPetrolling> enemyPetrolling;
    qf::Handle<GameManager> gameManager;  // taken at start-up, with its hero
    qf::Handle<qf::GameObject> player;

    virtual void Alert() = 0;
    virtual void Patrol() = 0;
    virtual void Attack() = 0;
    virtual void Death() = 0;
    virtual qf::Routine AiCycle() = 0;

protected:
    EnemyKindBase() = default;
    EnemyKindBase(const EnemyKindBase&) = default;

    // The game manager and the hero it holds; both stay empty without a game manager.
    void LinkToHero();
    bool HeroExists() const { return static_cast<bool>(player); }
    float DistanceToHero() const;  // infinite without a hero
    bool IsDead() const;           // the animation is finished
    bool IsFrozen() const;         // a freezing arrow holds it: it neither attacks nor moves
    bool HealthAlive() const;      // the health component does not report death
    // The follow rule: chase while the hero is within follow range and the health is alive; a
    // health found dead stops the agent and marks the kind finished.
    void FollowHero(bool& finished);
};

}  // namespace quiverfall
