// Freezing and thawing an enemy hit by a freezing arrow.
#include "game/player/ArrowFreeze.h"

#include "engine/animation/Animator.h"
#include "engine/navigation/Navigation.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/PlayerAbilities.h"
#include "game/screens/HitSignals.h"

namespace quiverfall {

namespace {

qf::Animator* EnemyAnimator(qf::GameObject& enemy) {
    return enemy.GetComponentInChildren<qf::Animator>(true);
}

void Cooldown(qf::GameObject* enemy) {
    if (!enemy) return;  // killed and gone in the meantime
    auto* animation = enemy->GetComponent<EnemyAnimationController>();
    // A later freezing hit still holds it: it thaws 1.5 s after that one.
    if (animation && animation->freezes > 0 && --animation->freezes > 0) return;
    if (qf::Animator* animator = EnemyAnimator(*enemy)) animator->SetEnabled(true);
    if (auto* ranged = enemy->GetComponent<ProjectileEnemiesBase>()) ranged->SetEnabled(true);
    if (auto* particles = enemy->GetComponent<EnemyParticles>(); particles && particles->freezeSpell)
        particles->freezeSpell->Stop();
    ShowFrost(*enemy, false);
    if (!animation || !animation->agentStoppedByFreeze) return;
    animation->agentStoppedByFreeze = false;
    auto* agent = enemy->GetComponent<qf::NavMeshAgent>();
    if (agent && agent->IsEnabled() && !animation->dead) agent->SetStopped(false);
}

// Its AI ticks wait while it is frozen and its agent stands: a frozen enemy neither attacks nor
// moves.
void Hold(qf::GameObject& enemy) {
    auto* animation = enemy.GetComponent<EnemyAnimationController>();
    if (!animation || animation->freezes++ > 0) return;
    auto* agent = enemy.GetComponent<qf::NavMeshAgent>();
    animation->agentStoppedByFreeze = agent && agent->IsEnabled() && !agent->IsStopped();
    if (animation->agentStoppedByFreeze) agent->SetStopped(true);
}

}  // namespace

bool FreezingArrowsActive() {
    PlayerAbilities* abilities = PlayerAbilities::Instance.Get();
    return abilities && abilities->isFreezingArrow;
}

void FreezeEnemy(qf::Component& arrow, qf::GameObject& enemy) {
    if (auto* particles = enemy.GetComponent<EnemyParticles>()) particles->PlayParticle(particles->freezeSpell.Get());
    ShowFrost(enemy, true);
    if (qf::Animator* animator = EnemyAnimator(enemy)) animator->SetEnabled(false);
    if (auto* ranged = enemy.GetComponent<ProjectileEnemiesBase>()) ranged->SetEnabled(false);
    Hold(enemy);
    arrow.Invoke("Cooldown", kFreezeSeconds, [frozen = qf::Handle<qf::GameObject>(&enemy)] { Cooldown(frozen.Get()); });
}

}  // namespace quiverfall
