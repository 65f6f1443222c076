// The common base of the melee enemies: the AI cycle that brings the enemy to the hero and starts
// its attack animation every 0.2 s. The blow itself comes from the weapon's damage component
// when the swinging weapon touches the hero. Ranges and health come from the template.
#pragma once

#include "game/enemies/EnemyKindBase.h"

namespace quiverfall {

class MeleeEnemiesBase : public EnemyKindBase {
public:
    static void Reflect(qf::TypeBuilder<MeleeEnemiesBase>& t);

    virtual void InitEnemy() = 0;

    void Start() override { InitEnemy(); }

protected:
    // A blow's reach of 2 world units, a follow range of 10 and 100 health unless the template
    // says otherwise.
    MeleeEnemiesBase() {
        attackRange = 2;
        followRange = 10;
        totalHealth = 100;
    }
    MeleeEnemiesBase(const MeleeEnemiesBase&) = default;

    // The steps both kinds share. `setsAttack`: the kind starts its attack animation itself.
    void Init();
    qf::Routine Cycle();
    void AlertStep(bool logsAlert, bool& isDead);
    void AttackStep(bool setsAttack, bool& isDead);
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
