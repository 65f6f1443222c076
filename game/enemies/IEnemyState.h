// A minimal state interface kept beside the state machine; nothing drives it.
#pragma once

#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

class IEnemyState {
public:
    virtual ~IEnemyState() = default;
    virtual void Enter(Enemy enemy) = 0;
    virtual void Execute() = 0;
    virtual void Exit() = 0;
};

class IdleState final : public IEnemyState {
public:
    Enemy enemy = Enemy::Goblin;
    void Enter(Enemy e) override { enemy = e; }
    void Execute() override {}
    void Exit() override {}
};

class ChaseState final : public IEnemyState {
public:
    Enemy enemy = Enemy::Goblin;
    void Enter(Enemy e) override { enemy = e; }
    void Execute() override {}
    void Exit() override {}
};

}  // namespace quiverfall
