// The boss: one controller for several kinds, chosen by its enemy name. The Valkiyer kind shoots
// arrows that home on the hero, the Hercules kind smashes the ground and opens a crack toward the
// hero, the Satrys kind fires a beam, any other kind lobs projectiles like a thrower. A
// PointToPoint boss walks from waypoint to waypoint and attacks only while standing at one; a
// Tactical boss keeps walking its waypoints while it attacks.
#pragma once

#include "game/enemies/ProjectileEnemiesBase.h"
#include "game/player/BeamEffect.h"

namespace quiverfall {

class CrackController;

class Valkyr final : public ProjectileEnemiesBase {
    QF_COMPONENT(Valkyr)
public:
    static void Reflect(qf::TypeBuilder<Valkyr>& t);

    qf::Handle<BeamEffect> sciFiBeamScript;  // the Satrys beam
    int numShots = 0;
    float delayBetweenShotsMultiple = 0.3f;  // seconds after each shot of several shoot points
    float delayBetweenSingleShot = 1;        // seconds after the shot of a single one
    qf::Handle<qf::Transform> tempPetrol;    // current waypoint
    int petrollingIndex = 0;                 // next waypoint
    bool canAttackOnReach = false;           // a PointToPoint boss stands at a waypoint and may attack
    float pointStay = 5;                     // seconds a PointToPoint boss stays at a waypoint
    float wayPointAgentSpeed = 2;            // agent speed of a PointToPoint boss between waypoints

    void Start() override;
    void FixedUpdate() override { UpdateVisibility(); }
    // The Tactical walk, after every frame.
    void LateUpdate() override;

    void Alert() override;
    void Patrol() override {}
    void Attack() override;
    void Death() override {}
    void ShootRock() override {}
    void StopCoroutines() override;
    qf::Routine AiCycle() override;

    // The attack itself, fired by the animation hook.
    void ShootArrow();
    // The smash: charge, then the crack through `crack`.
    void CallCrack(CrackController& crack);
    // One step of the Tactical waypoint walk.
    void MoveAttack();
    // The waypoint at the index, which moves on; the current one without waypoints or when dead.
    qf::Transform* GetNextPoint();
    void HitGround() {}

    // Whether the boss is standing at a waypoint in its PointToPoint routine.
    bool WalksPointToPoint() const { return enemyAlertType == EnemyAlertType::PointToPoint; }

private:
    qf::Routine ShotRoutine();
    qf::Routine CrackRoutine(qf::Handle<CrackController> crack);
    qf::Routine PointToPointRoutine();
};

}  // namespace quiverfall
