// The fields, hero link and follow rule every enemy kind shares.
#include "game/enemies/EnemyKindBase.h"

#include <limits>

#include "engine/content/Content.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyPetrolling.h"

namespace quiverfall {

// Gives the enemy kinds their link to the hero, their state tests and the chase step they share.
// LinkToHero has to fill the player handle first, since the distance stays infinite without it.
// FollowHero combines the distance and health tests and hands the movement itself to
// enemyPetrolling. It tests neither IsDead nor IsFrozen, so that is left to the AI tick that leads
// to it.
void EnemyKindBase::Reflect(qf::TypeBuilder<EnemyKindBase>& t) {
    t.Field("enemyName", &EnemyKindBase::enemyName)
        .Field("attackRange", &EnemyKindBase::attackRange)
        .Field("followRange", &EnemyKindBase::followRange)
        .Field("totalHealth", &EnemyKindBase::totalHealth)
        .Field("isVisibleForCamera", &EnemyKindBase::isVisibleForCamera)
        .Field("agent", &EnemyKindBase::agent)
        .Field("enemyAnimationController", &EnemyKindBase::enemyAnimationController)
        .Field("enemyHealthController", &EnemyKindBase::enemyHealthController)
        .Field("enemyPetrolling", &EnemyKindBase::enemyPetrolling);
}

void EnemyKindBase::LinkToHero() {
    gameManager = GameManager::Current();
    if (gameManager) player = gameManager->player;
}

float EnemyKindBase::DistanceToHero() const {
    // Infinity exceeds any finite range, so without a hero FollowHero returns at its first test.
    if (!player) return std::numeric_limits<float>::infinity();
    return qf::math::Distance(transform->GetPosition(), player->transform->GetPosition());
}

bool EnemyKindBase::IsDead() const {
    return enemyAnimationController && enemyAnimationController->dead;
}

bool EnemyKindBase::IsFrozen() const {
    return enemyAnimationController && enemyAnimationController->IsFrozen();
}

bool EnemyKindBase::HealthAlive() const {
    // A missing health component counts as alive, so such an enemy can still chase.
    return !enemyHealthController || !enemyHealthController->IsDead();
}

void EnemyKindBase::FollowHero(bool& finished) {
    // The range test comes first, so a dead health is acted on only within range. With followRange
    // 10, a hero at 10 is followed and one at 10.5 is not.
    if (DistanceToHero() > followRange || !enemyPetrolling) return;
    if (!HealthAlive()) {
        enemyPetrolling->StopAgentToFollow();
        finished = true;
        return;
    }
    enemyPetrolling->StartFollowingPlayer();
}

}  // namespace quiverfall
