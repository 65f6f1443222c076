// Ranged enemies built in a few lines on top of the enemy fixture: a thrower kind with its
// shoot points, patrol component and pool template, and a plain projectile template.
#pragma once

#include <vector>

#include "engine/content/Content.h"
#include "game/enemies/Goblin.h"
#include "game/enemies/Hercules.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace quiverfall::testing {

class RangedTest : public EnemyTest {
protected:
    // A projectile that only flies: a small trigger ball under gravity.
    qf::TemplateRef Projectile(bool gravity = true) {
        qf::GameObject* t = engine->CreateTemplate("Stone");
        t->AddComponentWith<qf::SphereCollider>([](qf::SphereCollider& s) {
            s.SetRadius(0.2f);
            s.SetTrigger(true);
        });
        t->AddComponentWith<qf::Rigidbody>([gravity](qf::Rigidbody& rb) { rb.SetUseGravity(gravity); });
        return qf::TemplateRef("test/Stone", t);
    }

    template <class K>
    struct Thrower {
        Enemy enemy;
        K* kind = nullptr;
        EnemyPetrolling* patrol = nullptr;
        std::vector<qf::Transform*> points;
    };
    // A thrower of kind K at `at` whose shoot points are scene points of their own (so the
    // thrower's turning does not move them), with level values as the level manager writes them.
    template <class K>
    Thrower<K> MakeThrower(qf::Vector3 at, float attackRange, float followRange, std::vector<qf::Vector3> shootAt,
                           float minTime = 1, float maxTime = 1) {
        Thrower<K> th;
        for (qf::Vector3 p : shootAt) th.points.push_back(Point(p));
        qf::TemplateRef bullet = Projectile();
        th.enemy = MakeEnemy(AttackingType::ThrowingAttack, kEnemyController, [&](Enemy& e) {
            e.object->transform->SetPosition(at);
            th.patrol = e.object->AddComponent<EnemyPetrolling>();
            th.patrol->enemyAnim = e.animation;
            th.kind = e.object->AddComponent<K>();
            th.kind->attackRange = attackRange;
            th.kind->followRange = followRange;
            th.kind->totalHealth = 40;
            th.kind->minTime = minTime;
            th.kind->maxTime = maxTime;
            th.kind->agent = e.agent;
            th.kind->enemyAnimationController = e.animation;
            th.kind->enemyHealthController = e.health;
            th.kind->enemyParticles = e.particles;
            th.kind->enemyPetrolling = th.patrol;
            th.kind->bullet = bullet;
            for (qf::Transform* p : th.points) th.kind->shootPoints.emplace_back(p);
        });
        return th;
    }
    // Projectiles of a pool now in flight.
    static int Flying(const ProjectileEnemiesBase& kind) {
        int n = 0;
        for (const auto& rb : kind.poolRB)
            if (rb && rb->gameObject->ActiveSelf()) ++n;
        return n;
    }
    bool IsAttack(const Enemy& e) const { return e.animator->GetBool("isAttack"); }
};

}  // namespace quiverfall::testing
