// The hub publishes itself unless a live hub exists; a second hub removes its own object.
#include "game/core/EventHandler.h"

namespace quiverfall {

void EventHandler::Awake() {
    if (Instance && Instance.Get() != this) {
        qf::Engine::Current().DestroyImmediate(gameObject);
        return;
    }
    Instance = this;
}

void EventHandler::OnDestroy() {
    for (GameEvent* e : {&OnIdle, &OnPatrol, &OnChase, &OnAttack, &OnDeath, &OnLevelStart, &OnlevelClear,
                         &OnLevelFailed, &OnHit, &OnPlayerDeath, &OnPlayerRevive})
        e->Clear();
}

}  // namespace quiverfall
