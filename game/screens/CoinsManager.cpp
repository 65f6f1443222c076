// The coin drop of a dying enemy.
#include "game/screens/CoinsManager.h"

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

// Die starts the drop as a routine and plays the coin sound once for the whole drop, not per coin.
void CoinsManager::Reflect(qf::TypeBuilder<CoinsManager>& t) {
    t.Field("soundManager", &CoinsManager::soundManager)
        .Field("coinPrefab", &CoinsManager::coinPrefab)
        .Field("_numberOfCoins", &CoinsManager::_numberOfCoins)
        .Method("Die", &CoinsManager::Die);
}

void CoinsManager::Die() {
    StartRoutine(Drop());
    if (soundManager) soundManager->PlaySound(soundManager->coins);
}

qf::Routine CoinsManager::Drop() {
    const int count = _numberOfCoins;
    for (int i = 0; i < count; ++i) {
        if (const qf::GameObject* prefab = coinPrefab.Get()) {
            // The position is read anew for each coin, so later coins follow the object if it
            // moves.
            qf::GameObject* coin =
                qf::Engine::Current().Instantiate(*prefab, transform->GetPosition(), qf::math::Identity());
            // With no level the coin still appears but goes on no list.
            if (LevelManager* level = GameManager::Level()) level->allCoins.emplace_back(coin);
        }
        // Five coins span about 0.4 s from first to last.
        co_await qf::WaitForSeconds(0.1);
    }
}

}  // namespace quiverfall
