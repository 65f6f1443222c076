// The self-timed thrower's cadence, aim and throw.
#include "game/enemies/ThrowProjectile.h"

#include <cmath>

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/core/GameManager.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemyStateManager.h"
#include "game/player/Destroy.h"

namespace quiverfall {

void ThrowProjectile::Reflect(qf::TypeBuilder<ThrowProjectile>& t) {
    t.Field("isCannon", &ThrowProjectile::isCannon)
        .Field("time", &ThrowProjectile::time)
        .Field("minTime", &ThrowProjectile::minTime)
        .Field("maxTime", &ThrowProjectile::maxTime)
        .Field("shootPoint", &ThrowProjectile::shootPoint)
        .Field("shootPointsForHercules", &ThrowProjectile::shootPointsForHercules)
        .Field("bulletPrefab", &ThrowProjectile::bulletPrefab)
        .Field("enemyStateManager", &ThrowProjectile::enemyStateManager)
        .Field("attackRange", &ThrowProjectile::attackRange)
        .Field("speed", &ThrowProjectile::speed)
        .Field("velocity", &ThrowProjectile::velocity)
        .Field("projectileIdentifier", &ThrowProjectile::projectileIdentifier)
        .Field("projectileType", &ThrowProjectile::projectileType)
        // The kind beside it chooses how it throws.
        .Check("EnemiesBase", [](const ThrowProjectile& p) {
            return p.gameObject->GetComponent<EnemiesBase>() ? std::string()
                                                             : std::string("needs an EnemiesBase kind beside it");
        });
}

void ThrowProjectile::Start() {
    if (qf::GameObject* hero = GameManager::Hero()) player = hero->transform;
    const qf::GameObject* prefab = bulletPrefab.Get();
    if (!prefab) return;  // nothing to throw: the attacks still play, without projectiles
    const qf::Vector3 at = shootPoint ? shootPoint->GetPosition() : transform->GetPosition();
    for (int i = 0; i < kPoolSize; ++i) {
        qf::GameObject* copy = qf::Engine::Current().Instantiate(*prefab, at, qf::math::Identity());
        copy->SetActive(false);
        if (auto* destroy = copy->GetComponent<Destroy>()) destroy->PrepareImpact();
        bulletPool.emplace_back(copy->GetComponent<qf::Rigidbody>());
    }
}

// The first attack comes on the first frame: the interval starts at 0.
void ThrowProjectile::Update() {
    tempTime += qf::Time::DeltaTime();
    if (timeToAttack < tempTime && canThrow && player) {
        canThrow = false;
        timeToAttack = qf::Random::Range(minTime, maxTime);
        AttackPlayer();
    }
}

void ThrowProjectile::AttackPlayer() {
    aim = player->GetPosition() - transform->GetPosition();
    if (!isCannon && glm::length(aim) > qf::math::kEpsilon)
        transform->SetRotation(
            qf::math::Slerp(transform->GetRotation(), qf::math::LookRotation(aim), speed * qf::Time::DeltaTime()));
    auto* kind = GetComponent<EnemiesBase>();
    const Enemy name = kind ? kind->enemyName : Enemy::Valkyr;
    if (name == Enemy::Goblin) {
        StartRoutine(SinglePoint());
    } else if (name == Enemy::Herculus) {
        StartRoutine(MultiPoint());
    } else {
        if (enemyStateManager) enemyStateManager->ChangeEnemyState(EnemyStates::Attack);
        ThrowFrom(shootPoint.Get());
        Thrown();
    }
}

qf::Routine ThrowProjectile::SinglePoint() {
    if (enemyStateManager) enemyStateManager->ChangeEnemyState(EnemyStates::Attack);
    co_await qf::WaitForSeconds(0.5);
    ThrowFrom(shootPoint.Get());
    Thrown();
}

qf::Routine ThrowProjectile::MultiPoint() {
    if (enemyStateManager) enemyStateManager->ChangeEnemyState(EnemyStates::Attack);
    for (const auto& point : shootPointsForHercules) {
        co_await qf::WaitForSeconds(0.3);
        ThrowFrom(point.Get());
    }
    Thrown();
}

void ThrowProjectile::Thrown() {
    canThrow = true;
    tempTime = 0;
}

void ThrowProjectile::ThrowFrom(const qf::Transform* point) {
    // An empty pool (no projectile template) throws nothing.
    if (bulletPool.empty() || !player) return;
    qf::Rigidbody* projectile = bulletPool[static_cast<size_t>(bulletPoolIndex)].Get();
    bulletPoolIndex = (bulletPoolIndex + 1) % static_cast<int>(bulletPool.size());
    if (!projectile) return;
    const qf::Vector3 from = point ? point->GetPosition() : transform->GetPosition();
    projectile->transform->SetPosition(from);
    if (glm::length(aim) > qf::math::kEpsilon) projectile->transform->SetRotation(qf::math::LookRotation(aim));
    // Switched on first: a body forgets its velocity while inactive.
    projectile->gameObject->SetActive(true);
    projectile->SetVelocity(velocity * LaunchVelocity(player->GetPosition(), from, time));
}

// This thrower's own formula, kept as the game has it. It is not the ballistic launch of the
// ranged enemies: the vertical term divides by (t + 0.5 |g| t) instead of adding 0.5 |g| t, and
// the horizontal direction is normalised together with the vertical speed, so its projectiles
// fall short of the aimed point.
qf::Vector3 ThrowProjectile::LaunchVelocity(qf::Vector3 target, qf::Vector3 origin, float t) {
    if (t == 0) t = 1;
    const qf::Vector3 d = target - origin;
    const float h = std::hypot(d.x, d.z);
    const float g = std::fabs(qf::Physics::GetGravity().y);
    float divisor = t + 0.5f * g * t;
    if (divisor == 0) divisor = 1;
    const float vy = d.y / divisor;
    const qf::Vector3 n =
        glm::length(qf::Vector3(d.x, vy, d.z)) > 0 ? qf::math::Normalized({d.x, vy, d.z}) : qf::Vector3(0);
    return {h / t * n.x, vy, h / t * n.z};
}

}  // namespace quiverfall
