// An enemy projectile: hurts the hero it reaches, and on meeting the hero, a wall or its own
// target tag bursts into its impact effect; orbs and stones are then put away, arrows and fire
// balls stay where they struck.
#pragma once

#include <string>

#include "engine/content/Content.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/enemies/EnemyEnums.h"
#include "game/player/IDamage.h"
#include "game/player/ImpactPool.h"

namespace quiverfall {

class GameManager;

class Destroy : public qf::Component, public IDamage {
    QF_COMPONENT(Destroy)
public:
    static void Reflect(qf::TypeBuilder<Destroy>& t);

    std::string triggeredDestroy;  // a tag that also stops the projectile
    qf::TemplateRef particle;      // the impact effect
    qf::Handle<qf::Rigidbody> rb;
    ProjectileType projectileType = ProjectileType::Orbs;
    int damage = 0;
    qf::ClipRef impactSound;
    qf::Handle<GameManager> gameManager;
    qf::Handle<qf::Collider> Collider;

    void OnEnable() override;
    void OnTriggerEnter(qf::Collider& other) override;
    void GiveDamage() override;
    void Setactive();

    // The bursts this projectile has made, played again once over.
    const ImpactPool& Impacts() const { return impacts; }
    // Called by the pool that made this projectile, once it is switched off.
    void PrepareImpact();
    static constexpr float kImpactSeconds = 1.5f;

private:
    ImpactPool impacts;
};

// A projectile that switches itself off; hurts through a scene binding of GiveDamage.
class DestroyAutomatically : public qf::Component, public IDamage {
    QF_COMPONENT(DestroyAutomatically)
public:
    static void Reflect(qf::TypeBuilder<DestroyAutomatically>& t);

    std::string triggeredDestroy;
    qf::TemplateRef particle;
    qf::Handle<qf::Rigidbody> rb;

    void GiveDamage() override;
    void Setactive();
};

// A laser; hurts through a scene binding of GiveDamage, without popup or number.
class LaserDamage : public qf::Component, public IDamage {
    QF_COMPONENT(LaserDamage)
public:
    static void Reflect(qf::TypeBuilder<LaserDamage>& t);
    int damage = 0;
    void GiveDamage() override;
};

}  // namespace quiverfall
