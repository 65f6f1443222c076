// A self-timed thrower: every drawn interval it turns to the hero, switches the enemy's state
// machine to Attack and throws pooled projectiles with its own launch velocity. The enemy kind
// beside it (a Goblin throws once after 0.5 s, a Herculus from each of its points 0.3 s apart)
// picks the routine.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyEnums.h"

namespace quiverfall {

class EnemyStateManager;

class ThrowProjectile : public qf::Component {
    QF_COMPONENT(ThrowProjectile)
public:
    static void Reflect(qf::TypeBuilder<ThrowProjectile>& t);

    static constexpr int kPoolSize = 5;

    bool isCannon = false;           // a cannon does not turn
    float time = 1;                  // seconds of flight; 0 counts as 1
    float minTime = 0, maxTime = 0;  // bounds of the interval between attacks, seconds
    qf::Handle<qf::Transform> shootPoint;
    std::vector<qf::Handle<qf::Transform>> shootPointsForHercules;
    qf::TemplateRef bulletPrefab;
    qf::Handle<EnemyStateManager> enemyStateManager;
    float attackRange = 0;
    float speed = 5;     // turning rate
    float velocity = 1;  // launch multiplier
    qf::TemplateRef projectileIdentifier;
    ProjectileType projectileType = ProjectileType::Orbs;
    qf::Handle<qf::Transform> player;
    std::vector<qf::Handle<qf::Rigidbody>> bulletPool;
    float timeToAttack = 0;
    float tempTime = 0;
    bool canThrow = true;
    int bulletPoolIndex = 0;

    void Start() override;
    void Update() override;

    // The launch velocity of this thrower (see the definition: not the ballistic one).
    static qf::Vector3 LaunchVelocity(qf::Vector3 target, qf::Vector3 origin, float t);

private:
    void AttackPlayer();
    void ThrowFrom(const qf::Transform* point);
    void Thrown();  // after the last projectile of an attack
    qf::Routine SinglePoint();
    qf::Routine MultiPoint();
    qf::Vector3 aim{0, 0, 1};
};

}  // namespace quiverfall
