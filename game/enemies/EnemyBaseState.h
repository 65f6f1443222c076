// The states of the enemy state machine. They hold no data and act on the manager passed to
// them, so one shared set serves every enemy; only their enter actions do anything.
#pragma once

namespace quiverfall {

class EnemyStateManager;

class EnemyBaseState {
public:
    virtual ~EnemyBaseState() = default;
    virtual void EnterState(EnemyStateManager& enemy) = 0;
    virtual void UpdateState(EnemyStateManager& enemy) = 0;
    virtual void ExitState(EnemyStateManager& enemy) = 0;
};

// "isAttack" false.
class EnemyIdleState final : public EnemyBaseState {
public:
    void EnterState(EnemyStateManager& enemy) override;
    void UpdateState(EnemyStateManager&) override {}
    void ExitState(EnemyStateManager&) override {}
};

// Melee enemies only: chasing at speed 3, running unless dead.
class EnemyChaseState final : public EnemyBaseState {
public:
    void EnterState(EnemyStateManager& enemy) override;
    void UpdateState(EnemyStateManager&) override {}
    void ExitState(EnemyStateManager&) override {}
};

// Entered at every throw: the attack animation; Hercules also casts its freeze particle.
class EnemyAttackState final : public EnemyBaseState {
public:
    void EnterState(EnemyStateManager& enemy) override;
    void UpdateState(EnemyStateManager&) override {}
    void ExitState(EnemyStateManager&) override {}
};

// The hurt animation and a wide follow range; a melee enemy goes straight on to Chase.
class EnemyHitState final : public EnemyBaseState {
public:
    void EnterState(EnemyStateManager& enemy) override;
    void UpdateState(EnemyStateManager&) override {}
    void ExitState(EnemyStateManager&) override {}
};

class EnemyDeathState final : public EnemyBaseState {
public:
    void EnterState(EnemyStateManager&) override {}
    void UpdateState(EnemyStateManager&) override {}
    void ExitState(EnemyStateManager&) override {}
};

}  // namespace quiverfall
