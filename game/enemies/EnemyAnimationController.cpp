// The enemy's animation parameters and the walk-direction blend.
#include "game/enemies/EnemyAnimationController.h"

#include "engine/content/Content.h"
#include "game/core/EventHandler.h"

namespace quiverfall {

// Turns calls from the enemy's other components into animator parameters. Awake caches the
// parameter ids, joins the hero's death and revive events and finds the path agent; the setters
// then write through those ids. Separately, LateUpdate reads the agent each frame and writes the
// walk direction, until the dead flag stops it.
void EnemyAnimationController::Reflect(qf::TypeBuilder<EnemyAnimationController>& t) {
    t.Field("anim", &EnemyAnimationController::anim)
        .Field("dead", &EnemyAnimationController::dead)
        .Method("Idle", &EnemyAnimationController::Idle)
        .Method("Attack", &EnemyAnimationController::Attack)
        .Method("StopAttack", &EnemyAnimationController::StopAttack)
        .Method("Hit", &EnemyAnimationController::Hit)
        .Method("Walk", &EnemyAnimationController::Walk)
        .Method("Run", &EnemyAnimationController::Run)
        .Method("Death", &EnemyAnimationController::Death);
}

void EnemyAnimationController::Awake() {
    using qf::Animator;
    // The strings must match the animator's parameter names letter for letter, "IsHitted" and the
    // mixed capitals included.
    attack = Animator::StringToHash("Attack");
    isAttack = Animator::StringToHash("isAttack");
    isHit = Animator::StringToHash("IsHitted");
    isDeath = Animator::StringToHash("isDeath");
    isWalking = Animator::StringToHash("isWalking");
    isRunning = Animator::StringToHash("isRunning");
    GetHurt = Animator::StringToHash("GetHurt");
    forwardsMoveHash = Animator::StringToHash("Forwards");
    // For the life of the scene: every created enemy drops its attack when the hero dies and
    // takes it up again when the hero is revived.
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        hub->OnPlayerDeath.Add(this, &EnemyAnimationController::StopAttack);
        hub->OnPlayerRevive.Add(this, &EnemyAnimationController::OnReviveAttack);
    }
    agent = GetComponent<qf::NavMeshAgent>();
    myAIBodyTransform = transform;
}

void EnemyAnimationController::LateUpdate() {
    if (dead || !anim) return;
    // Without this reset, an enemy that has arrived would keep the last 1 or -1 and go on walking
    // on the spot.
    if (!IsAgentMoving()) {
        anim->SetFloat(forwardsMoveHash, 0);
        return;
    }
    AnimateAI();
}

void EnemyAnimationController::Idle() {
    if (anim) anim->SetBool(isAttack, false);
}

void EnemyAnimationController::Attack(bool canAttack) {
    if (!anim) return;
    // The trigger starts one attack and is withheld from the dead, while the bool below is written
    // either way, so StopAttack also works on a dead enemy.
    if (canAttack && !dead && Has(attack)) anim->SetTrigger(attack);
    anim->SetBool(isAttack, canAttack);
}

void EnemyAnimationController::Hit() {
    // Has() also covers a missing animator, and lets controllers with only one of the two hurt
    // parameters share this method.
    if (Has(isHit)) anim->SetBool(isHit, true);
    if (Has(GetHurt)) anim->SetTrigger(GetHurt);
}

void EnemyAnimationController::Walk(bool iswalk) {
    if (Has(isWalking)) anim->SetBool(isWalking, iswalk);
}

void EnemyAnimationController::Run() {
    if (anim) anim->SetTrigger(isRunning);
}

void EnemyAnimationController::Death() {
    if (anim) anim->SetTrigger(isDeath);
    // The event goes out even when there is no animator, because the hub's listeners depend on it
    // and not on the animation.
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnDeathInvoke();
}

void EnemyAnimationController::Navmesh(int agentsSpeed) {
    if (agent) agent->SetSpeed(static_cast<float>(agentsSpeed));
}

bool EnemyAnimationController::IsParameterExists(std::string_view paramName) const {
    return IsParameterExists(anim.Get(), paramName);
}

bool EnemyAnimationController::IsParameterExists(const qf::Animator* controller, std::string_view paramName) {
    return controller && controller->GetController() && controller->GetController()->HasParameter(paramName);
}

bool EnemyAnimationController::PathPending() const {
    return agent && agent->IsPathPending();
}

bool EnemyAnimationController::HasPath() const {
    return agent && agent->HasPath();
}

bool EnemyAnimationController::IsAgentMoving() const {
    // Having a path is not enough: with 1.5 left and a stopping distance of 2, the agent counts as
    // standing.
    return agent && agent->HasPath() && agent->GetRemainingDistance() > agent->GetStoppingDistance();
}

// Forwards 1 while the agent steers roughly the way the enemy faces, -1 otherwise; a path at
// right angles (or exactly 0.3) counts as backwards.
void EnemyAnimationController::AnimateAI() {
    // Both vectors have length 1, so the dot is the cosine of the angle between them and 0.3 lies
    // near 72 degrees: 60 degrees gives 0.5 and Forwards 1, 80 gives 0.17 and -1. Agent and
    // animator must exist here; LateUpdate checks both first.
    float dot = glm::dot(transform->Forward(), qf::math::Normalized(agent->GetDesiredVelocity()));
    anim->SetFloat(forwardsMoveHash, dot > 0.3f ? 1.0f : -1.0f);
}

}  // namespace quiverfall
