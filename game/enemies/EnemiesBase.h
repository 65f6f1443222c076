// The description of an enemy that its state machine and the projectile thrower read (kind,
// ranges, how it attacks), with the search and attack operations every kind declares.
// EnemyDescription is the kind the game's templates carry; its operations do nothing.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

class EnemiesBase : public qf::Component {
public:
    static void Reflect(qf::TypeBuilder<EnemiesBase>& t);

    static inline qf::Handle<EnemiesBase> Instance;

    EnemiesType enemiesType = EnemiesType::Melee;
    ChasingState chasingState = ChasingState::FollowCurrentLevel;
    AttackingType attackingType = AttackingType::MeleeAttack;
    float followRange = 0;  // world units
    float attackRange = 0;
    bool isDead = false;
    bool startFollowAgain = false;
    Enemy enemyName = Enemy::Goblin;

    virtual void FindNearestTarget() = 0;
    virtual void FindNearestPlayer() = 0;
    virtual void Attack() = 0;
    void FixedUpdate() override = 0;

protected:
    EnemiesBase() = default;
    EnemiesBase(const EnemiesBase&) = default;
};

class EnemyDescription final : public EnemiesBase {
    QF_COMPONENT(EnemyDescription)
public:
    static void Reflect(qf::TypeBuilder<EnemyDescription>& t);

    void FindNearestTarget() override {}
    void FindNearestPlayer() override {}
    void Attack() override {}
    void FixedUpdate() override {}
};

}  // namespace quiverfall
