// The melee enemies' AI cycle: alert (chase within follow range), then attack or patrol.
#include "game/enemies/MeleeEnemiesBase.h"

#include "engine/content/Content.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/shared/Logger.h"

namespace quiverfall {

void MeleeEnemiesBase::Reflect(qf::TypeBuilder<MeleeEnemiesBase>& t) {
    // An empty string passes the check; any other string is the complaint. The constructor's 100
    // passes, while a template that sets 0 or less is reported.
    t.Base<EnemyKindBase>().Check("totalHealth", [](const MeleeEnemiesBase& m) {
        return m.totalHealth > 0 ? std::string() : std::string("needs a total health above 0");
    });
}

void MeleeEnemies::Reflect(qf::TypeBuilder<MeleeEnemies>& t) {
    t.Base<MeleeEnemiesBase>();
}

void HerculesMelee::Reflect(qf::TypeBuilder<HerculesMelee>& t) {
    t.Base<MeleeEnemiesBase>();
}

void MeleeEnemiesBase::Init() {
    // The cycle waits 0.2 s before its first step, so the hero link and the health below are in
    // place before Alert or Attack runs.
    StartRoutine(AiCycle());
    LinkToHero();
    if (enemyHealthController) enemyHealthController->totalHealth = totalHealth;
    if (player) {
        qf::Vector3 target = player->transform->GetPosition();
        // Levelling the target with the enemy keeps the turn horizontal. The distance test then
        // skips a hero straight above or below, where no direction is left to face.
        target.y = transform->GetPosition().y;
        if (qf::math::Distance(target, transform->GetPosition()) > qf::math::kEpsilon) transform->LookAt(target);
    }
}

// Runs until the enemy is deactivated; a dead or frozen enemy's ticks do nothing.
qf::Routine MeleeEnemiesBase::Cycle() {
    while (true) {
        co_await qf::WaitForSeconds(0.2);
        if (IsDead() || IsFrozen()) continue;
        Alert();
        Attack();
    }
}

void MeleeEnemiesBase::AlertStep(bool logsAlert, bool& isDead) {
    if (logsAlert && DistanceToHero() <= followRange) Logger::Log("Goblin is alert");
    FollowHero(isDead);
}

// With a reach of 2, a living hero at 1.5 stops the patrol and may set the attack flag. At 5 the
// flag is cleared and the patrol resumes. A dead hero at 1.5 clears the flag without resuming the
// patrol. The enemy's own health is examined only when the first branch is not taken.
void MeleeEnemiesBase::AttackStep(bool setsAttack, bool& isDead) {
    const float d = DistanceToHero();
    EnemyAnimationController* animation = enemyAnimationController.Get();
    if (d <= attackRange && !PlayerHealthEffects::HeroIsDead()) {
        if (enemyPetrolling) enemyPetrolling->AttackStarts();
        if (setsAttack && animation && animation->anim) animation->anim->SetBool(animation->isAttack, true);
    } else if (!HealthAlive()) {
        isDead = true;
    } else if (animation && animation->anim) {
        animation->anim->SetBool(animation->isAttack, false);
    }
    if (d > attackRange && animation && !IsDead() && enemyPetrolling) enemyPetrolling->PatrollingStarts();
}

}  // namespace quiverfall
