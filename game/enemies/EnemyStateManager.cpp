// The enemy state machine and its shared states' enter actions.
#include "game/enemies/EnemyStateManager.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/enemies/EnemiesBase.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyParticles.h"

namespace quiverfall {

// Keeps one current state per enemy, forwards each update to it, and runs the exit and enter
// actions on a change. The state objects are shared by all enemies, so they must hold nothing
// about a single one; whatever they need comes through the manager passed to each call. The enum
// overload only picks the shared object, and the overload taking a state does the change. Entering
// a state acts on the animation, agent and kind found in Awake, and may itself start another
// change.
void EnemyStateManager::Reflect(qf::TypeBuilder<EnemyStateManager>& t) {
    t.Field("canPlayParticle", &EnemyStateManager::canPlayParticle)
        .Method("StartParticleCoroutine", &EnemyStateManager::StartParticleCoroutine)
        .Check("EnemiesBase", [](const EnemyStateManager& m) {
            return m.gameObject->GetComponent<EnemiesBase>()
                       ? std::string()
                       : std::string("needs an EnemiesBase kind beside its state machine");
        });
}

void EnemyStateManager::Awake() {
    enemyAnimationController = GetComponent<EnemyAnimationController>();
    navMeshAgent = GetComponent<qf::NavMeshAgent>();
    enemiesBase = GetComponent<EnemiesBase>();
    // Comes after the lookups, because entering idle already uses the animation controller.
    ChangeEnemyState(idleState);
}

void EnemyStateManager::Update() {
    if (CurrentEnemyState) CurrentEnemyState->UpdateState(*this);
}

void EnemyStateManager::ChangeEnemyState(EnemyStates newEnemyState) {
    switch (newEnemyState) {
        case EnemyStates::Idle:
            ChangeEnemyState(idleState);
            break;
        case EnemyStates::Chase:
            ChangeEnemyState(chaseState);
            break;
        case EnemyStates::Attack:
            ChangeEnemyState(attackState);
            break;
        case EnemyStates::Death:
            ChangeEnemyState(deathState);
            break;
        case EnemyStates::Hit:
            ChangeEnemyState(hitState);
            break;
        default:
            break;
    }
}

void EnemyStateManager::ChangeEnemyState(EnemyBaseState& newState) {
    if (CurrentEnemyState) CurrentEnemyState->ExitState(*this);
    // Set before EnterState, which may change state again from inside. A hit on a melee enemy
    // enters Hit, whose enter action asks for Chase; the nested call exits Hit and leaves Chase
    // current. Assigning afterwards would put Hit back.
    CurrentEnemyState = &newState;
    newState.EnterState(*this);
}

void EnemyStateManager::StartParticleCoroutine() {
    StopRoutine(particleCoroutine);
    particleCoroutine = StartRoutine(ParticleCoroutine());
}

// Disarms itself while the freeze particle plays, so a second start meanwhile ends at once.
qf::Routine EnemyStateManager::Particle() {
    if (!canPlayParticle) co_return;
    canPlayParticle = false;
    if (auto* particles = GetComponent<EnemyParticles>()) particles->PlayParticle(particles->freezeSpell.Get());
    co_await qf::WaitForSeconds(1);
    // Looked up again because the component may have gone during the wait.
    if (auto* particles = GetComponent<EnemyParticles>())
        if (particles->freezeSpell) particles->freezeSpell->Stop();
    co_await qf::WaitForSeconds(0.1);
    canPlayParticle = true;
}

// ---- the shared states ----

void EnemyIdleState::EnterState(EnemyStateManager& enemy) {
    if (enemy.enemyAnimationController) enemy.enemyAnimationController->Idle();
}

void EnemyChaseState::EnterState(EnemyStateManager& enemy) {
    // For other kinds the state still becomes current, but the flag, speed and animation stay as
    // they were.
    if (!enemy.enemiesBase || enemy.enemiesBase->attackingType != AttackingType::MeleeAttack) return;
    enemy.IsChasing = true;
    if (enemy.navMeshAgent) enemy.navMeshAgent->SetSpeed(3);
    EnemyAnimationController* animation = enemy.enemyAnimationController.Get();
    if (animation && !animation->dead) animation->Run();
}

void EnemyAttackState::EnterState(EnemyStateManager& enemy) {
    if (enemy.enemyAnimationController) enemy.enemyAnimationController->Attack(true);
    if (enemy.enemiesBase && enemy.enemiesBase->enemyName == Enemy::Herculus) {
        qf::PlatformLog::Info("Attack");
        enemy.StartParticleCoroutine();
    }
}

void EnemyHitState::EnterState(EnemyStateManager& enemy) {
    if (enemy.enemyAnimationController) enemy.enemyAnimationController->Hit();
    if (!enemy.enemiesBase) return;
    // Replaces the previous range whether it was smaller or larger, and is set before the switch
    // to Chase.
    enemy.enemiesBase->followRange = 20;
    if (enemy.enemiesBase->attackingType == AttackingType::MeleeAttack) enemy.ChangeEnemyState(EnemyStates::Chase);
}

}  // namespace quiverfall
