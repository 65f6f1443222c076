// The single driver of an enemy's animation: every enemy controller sets its animation
// parameters through here, reads its path agent's motion here, and asks here whether the enemy
// is finished. After every frame it blends the walk direction into "Forwards".
#pragma once

#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"

namespace quiverfall {

class EnemyAnimationController : public qf::Component {
    QF_COMPONENT(EnemyAnimationController)
public:
    static void Reflect(qf::TypeBuilder<EnemyAnimationController>& t);

    qf::Handle<qf::Animator> anim;  // template
    // Set when the enemy dies or a controller finds it dead; never cleared.
    bool dead = false;
    // Freezing hits still holding the enemy (each for 1.5 s): while any does, its AI ticks and
    // its shots wait, and its agent stands (`agentStoppedByFreeze`: the freeze stopped it).
    int freezes = 0;
    bool agentStoppedByFreeze = false;
    bool IsFrozen() const { return freezes > 0; }
    qf::Handle<qf::NavMeshAgent> agent;  // found at creation
    qf::Handle<qf::Transform> myAIBodyTransform;

    // Parameter ids, computed once at creation.
    int attack = 0, isAttack = 0, isHit = 0, isDeath = 0, isWalking = 0, isRunning = 0, GetHurt = 0,
        forwardsMoveHash = 0;

    void Awake() override;
    void LateUpdate() override;

    void Idle();
    // Fires "Attack" only for a live enemy whose controller has it; "isAttack" follows canAttack.
    void Attack(bool canAttack);
    void StopAttack() { Attack(false); }
    void OnReviveAttack() { Attack(true); }
    void Hit();
    void Walk(bool iswalk);
    void Run();
    // The death animation, then the hub's enemy-death event.
    void Death();
    bool IsDeath() const { return dead; }
    void Navmesh(int agentsSpeed);
    bool IsParameterExists(std::string_view paramName) const;
    static bool IsParameterExists(const qf::Animator* controller, std::string_view paramName);
    bool PathPending() const;
    bool HasPath() const;
    bool IsAgentMoving() const;
    void AnimateAI();

private:
    bool Has(int id) const { return anim && anim->HasParameter(id); }
};

}  // namespace quiverfall
