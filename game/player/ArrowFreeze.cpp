// Freezing and thawing an enemy hit by a freezing arrow.
#include "game/player/ArrowFreeze.h"

#include "engine/animation/Animator.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerAbilities.h"

namespace quiverfall {

namespace {

// Stops an enemy's animator and ranged attacks on a hit and switches them on again by a delayed
// call. FreezeEnemy and Cooldown look up the same parts, so anything newly stopped in one must be
// restarted in the other. Parts an enemy lacks are skipped.
qf::Animator* EnemyAnimator(qf::GameObject& enemy) { return enemy.GetComponentInChildren<qf::Animator>(true); }

void Cooldown(qf::GameObject* enemy) {
    if (!enemy) return;  // killed and gone in the meantime
    if (qf::Animator* animator = EnemyAnimator(*enemy)) animator->SetEnabled(true);
    if (auto* ranged = enemy->GetComponent<ProjectileEnemiesBase>()) ranged->SetEnabled(true);
    if (auto* particles = enemy->GetComponent<EnemyParticles>(); particles && particles->freezeSpell)
        particles->freezeSpell->Stop();
}

}  // namespace

bool FreezingArrowsActive() {
    PlayerAbilities* abilities = PlayerAbilities::Instance.Get();
    return abilities && abilities->isFreezingArrow;
}

void FreezeEnemy(qf::Component& arrow, qf::GameObject& enemy) {
    if (auto* particles = enemy.GetComponent<EnemyParticles>())
        particles->PlayParticle(particles->freezeSpell.Get());
    if (qf::Animator* animator = EnemyAnimator(enemy)) animator->SetEnabled(false);
    if (auto* ranged = enemy.GetComponent<ProjectileEnemiesBase>()) ranged->SetEnabled(false);
    // The call holds a handle, not a pointer, because the enemy may be destroyed within the delay;
    // Cooldown then gets null and returns.
    arrow.Invoke("Cooldown", kFreezeSeconds, [frozen = qf::Handle<qf::GameObject>(&enemy)] { Cooldown(frozen.Get()); });
}

}  // namespace quiverfall
