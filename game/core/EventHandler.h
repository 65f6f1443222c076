// The gameplay scene's broadcast hub: enemies, hero, HUD and level logic meet only here. One hub
// per gameplay scene, published in Instance while it lives.
#pragma once

#include "engine/core/Engine.h"
#include "game/core/GameEvent.h"

namespace quiverfall {

class EventHandler : public qf::Component {
    QF_COMPONENT(EventHandler)
public:
    EventHandler() = default;
    // NOLINTNEXTLINE(bugprone-copy-constructor-init): a copy starts with empty lists
    EventHandler(const EventHandler&) : qf::Component() {}

    static inline qf::Handle<EventHandler> Instance;

    GameEvent OnIdle, OnPatrol, OnChase, OnAttack;  // no raiser, no listener in this game
    GameEvent OnDeath;                              // an enemy has died
    GameEvent OnLevelStart;
    GameEvent OnlevelClear;
    GameEvent OnLevelFailed;  // lost for good: no revive taken
    GameEvent OnHit;
    GameEvent OnPlayerDeath;
    GameEvent OnPlayerRevive;

    void OnIdleInvoke() { OnIdle.Raise(); }
    void OnPatrolInvoke() { OnPatrol.Raise(); }
    void OnChaseInvoke() { OnChase.Raise(); }
    void OnAttackInvoke() { OnAttack.Raise(); }
    void OnDeathInvoke() { OnDeath.Raise(); }
    void OnLevelStartInvoke() { OnLevelStart.Raise(); }
    void OnLevelClearInvoke() { OnlevelClear.Raise(); }
    void OnLevelFailedInvoke() { OnLevelFailed.Raise(); }
    void OnHitInvoke() { OnHit.Raise(); }
    void OnPlayerDeathInvoke() { OnPlayerDeath.Raise(); }
    void OnPlayerReviveInvoke() { OnPlayerRevive.Raise(); }

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace quiverfall
