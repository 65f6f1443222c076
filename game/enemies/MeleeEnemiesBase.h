// The common base of the melee enemies: the AI cycle that brings the enemy to the hero and starts
// its attack animation every 0.2 s. The blow itself comes from the weapon's damage component
// when the swinging weapon touches the hero. Ranges and health come from the template.
#pragma once

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "game/enemies/EnemyEnums.h"

namespace qf {
template <class T>
class TypeBuilder;
}

namespace quiverfall {

class EnemyAnimationController;
class EnemyHealthController;
class EnemyPetrolling;
class GameManager;

class MeleeEnemiesBase : public qf::Component {
public:
    static void Reflect(qf::TypeBuilder<MeleeEnemiesBase>& t);

    EnemyName enemyName = EnemyName::Goblin;
    float attackRange = 2;  // world units: reach of the blow
    float followRange = 10;
    float totalHealth = 100;  // handed to the health component at start
    // Read by the hero's target finder; not updated.
    bool isVisibleForCamera = true;
    qf::Handle<qf::NavMeshAgent> agent;
    qf::Handle<EnemyAnimationController> enemyAnimationController;
    qf::Handle<EnemyHealthController> enemyHealthController;
    qf::Handle<EnemyPetrolling> enemyPetrolling;
    qf::Handle<GameManager> gameManager;
    qf::Handle<qf::GameObject> player;

    virtual void Alert() = 0;
    virtual void Patrol() = 0;
    virtual void Attack() = 0;
    virtual void Death() = 0;
    virtual qf::Routine AiCycle() = 0;
    virtual void InitEnemy() = 0;

    void Start() override { InitEnemy(); }

protected:
    MeleeEnemiesBase() = default;
    MeleeEnemiesBase(const MeleeEnemiesBase&) = default;

    // The steps both kinds share. `setsAttack`: the kind starts its attack animation itself.
    void Init();
    qf::Routine Cycle();
    void AlertStep(bool logsAlert, bool& isDead);
    void AttackStep(bool setsAttack, bool& isDead);
    float DistanceToHero() const;
};

// A melee fighter that starts its attack animation itself when the hero is in reach.
class MeleeEnemies final : public MeleeEnemiesBase {
    QF_COMPONENT(MeleeEnemies)
public:
    static void Reflect(qf::TypeBuilder<MeleeEnemies>& t);
    bool isDead = false;  // its health was found dead

    void Alert() override { AlertStep(false, isDead); }
    void Patrol() override {}
    void Attack() override { AttackStep(true, isDead); }
    void Death() override {}
    qf::Routine AiCycle() override { return Cycle(); }
    void InitEnemy() override { Init(); }
};

// A melee fighter that logs its alert and leaves the attack animation to its controller's own
// transitions.
class HerculesMelee final : public MeleeEnemiesBase {
    QF_COMPONENT(HerculesMelee)
public:
    static void Reflect(qf::TypeBuilder<HerculesMelee>& t);
    bool isDead = false;

    void Alert() override { AlertStep(true, isDead); }
    void Patrol() override {}
    void Attack() override { AttackStep(false, isDead); }
    void Death() override {}
    qf::Routine AiCycle() override { return Cycle(); }
    void InitEnemy() override { Init(); }
};

}  // namespace quiverfall
