// The boss's AI cycle, attacks, waypoint walks and smash.
#include "game/enemies/Valkyr.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "game/core/GameManager.h"
#include "game/enemies/CrackController.h"
#include "game/enemies/EnemyAnimationController.h"
#include "game/enemies/EnemyParticles.h"
#include "game/enemies/EnemyPetrolling.h"
#include "game/screens/SoundManager.h"

namespace quiverfall {

// Runs the boss as cooperating routines over shared flags. AiCycle polls for the hero and calls
// Alert and Attack; Attack readies only animation and aim, while the blows come through ShootArrow
// and CallCrack, which start routines of their own. PointToPointRoutine waits for aiCycleStarted,
// then opens and closes canAttackOnReach, the gate AiCycle checks for that kind of walk.
// LateUpdate drives the Tactical walk through MoveAttack, and both walks advance the same
// petrollingIndex.
void Valkyr::Reflect(qf::TypeBuilder<Valkyr>& t) {
    t.Base<ProjectileEnemiesBase>()
        .Field("sciFiBeamScript", &Valkyr::sciFiBeamScript)
        .Field("delayBetweenShotsMultiple", &Valkyr::delayBetweenShotsMultiple)
        .Field("delayBetweenSingleShot", &Valkyr::delayBetweenSingleShot)
        .Field("petrollingIndex", &Valkyr::petrollingIndex)
        .Field("pointStay", &Valkyr::pointStay)
        .Field("wayPointAgentSpeed", &Valkyr::wayPointAgentSpeed)
        .Method("ShootArrow", &Valkyr::ShootArrow)
        .Method("HitGround", &Valkyr::HitGround)
        .Method("MoveAttack", &Valkyr::MoveAttack);
}

void Valkyr::Start() {
    mainCameraObj = qf::Camera::Main();
    InitEnemy();
    // The index can be set from content, so it is checked before use. Out of range, tempPetrol
    // stays as it was, and the walks later bring the index back to 0.
    if (!petrollingPointss.empty() && petrollingIndex >= 0 &&
        petrollingIndex < static_cast<int>(petrollingPointss.size()))
        tempPetrol = petrollingPointss[static_cast<size_t>(petrollingIndex)];
    // May start before AiCycle does, since the routine itself waits for aiCycleStarted.
    if (WalksPointToPoint()) StartRoutine(PointToPointRoutine());
}

qf::Routine Valkyr::AiCycle() {
    if (agent) agent->SetEnabled(true);
    co_await qf::WaitForSeconds(2);
    tempTime = 0;
    canAttack = false;
    aiCycleStarted = true;
    while (true) {
        co_await qf::WaitForSeconds(0.2);
        // A frozen or unseen boss skips the turn and is polled again. The wait stands before this
        // test so that `continue` still yields; otherwise the loop would spin within one frame.
        if (IsDead() || IsFrozen() || !isVisibleForCamera) continue;
        Alert();
        // Walking between waypoints a PointToPoint boss does not attack.
        if (!WalksPointToPoint() || canAttackOnReach) Attack();
    }
}

// Beyond followRange nothing is changed, so a pursuit already begun is not ended here.
void Valkyr::Alert() {
    if (!enemyPetrolling || DistanceToHero() > followRange) return;
    if (HealthAlive()) {
        enemyPetrolling->StartFollowingPlayer();
        return;
    }
    enemyPetrolling->StopAgentToFollow();
    if (enemyAnimationController) enemyAnimationController->dead = true;
}

void Valkyr::Attack() {
    const float d = DistanceToHero();
    EnemyAnimationController* animation = enemyAnimationController.Get();
    if (MayAttackHero(d)) {
        ChangeState();
        // The smash is started by the animation's own transitions and the waypoint arrival.
        if (enemyName != EnemyName::Hercules && animation) animation->Attack(canAttack);
        if (canAttack) {
            LookAtHero();
            // The crack and the beam throw no projectile, so these two kinds need no launch
            // velocity.
            if (enemyName != EnemyName::Hercules && enemyName != EnemyName::Satrys) CalculateVelocity();
            tempTime = 0;
        }
        LookAtHero();
    }
    // Tested apart from the block above with the same distance: at exactly attackRange this branch
    // runs too and has the last word on the animation and canAttack.
    if (d >= attackRange) {
        if (animation) animation->Attack(false);
        canAttack = false;
    }
}

// The animation fires this some time after Attack chose to strike, so visibility, health and, for
// the beam, range are tested again. Freezing is left to ShotRoutine, which tests it before each
// shot.
void Valkyr::ShootArrow() {
    if (!isVisibleForCamera || !HealthAlive()) return;
    if (enemyName != EnemyName::Satrys) {
        StartRoutine(ShotRoutine());
        return;
    }
    if (!sciFiBeamScript || !player || DistanceToHero() > attackRange) return;
    const qf::Vector3 from = sciFiBeamScript->transform->GetPosition();
    // The second argument is an offset, not a point: from (0, 1, 0) with the hero at (0, 0, 5) it
    // is (0, -1, 6), one unit past the hero along world z.
    sciFiBeamScript->Shoot(from, HeroPosition() - from + qf::Vector3(0, 0, 1));
    qf::PlatformLog::Info("Beam");
}

// Takes one pooled projectile per shoot point and waits after each, the last included. Three
// points at 0.3 s throw at 0, 0.3 and 0.6 s, and the routine ends at 0.9 s.
qf::Routine Valkyr::ShotRoutine() {
    numShots = static_cast<int>(shootPoints.size());
    const float wait = numShots == 1 ? delayBetweenSingleShot : delayBetweenShotsMultiple;
    for (size_t i = 0; i < shootPoints.size(); ++i) {
        if (IsFrozen()) co_return;  // the rest of the volley is not thrown
        qf::Rigidbody* projectile = GetNextAvailableObject();
        // With no projectile to be had, this point is passed over along with its wait.
        if (!projectile) continue;
        if (shootPoints[i]) projectile->transform->SetPosition(shootPoints[i]->GetPosition());
        if (enemyName == EnemyName::Valkiyer) {
            // No launch velocity: the arrow's own mover flies it at the hero's arrow point.
            GameManager* gm = GameManager::Current();
            if (gm && gm->playerArrowPoint) {
                const qf::Vector3 at = gm->playerArrowPoint->GetPosition();
                // Turning toward a point needs a distance to it; at the same spot there is no
                // direction to face.
                if (qf::math::Distance(at, projectile->transform->GetPosition()) > qf::math::kEpsilon)
                    projectile->transform->LookAt(at);
            }
            projectile->gameObject->SetActive(true);
            PlayThrowSound();
        } else {
            projectile->gameObject->SetActive(true);
            PlayThrowSound();
            // Has to come before the hit marker below, as the landing point follows from this
            // velocity.
            SetObjectVelocityAndRotation(*projectile);
        }
        // The homing arrow flies at the hero; a thrown one lands where its velocity takes it.
        DisplayHitSprite(enemyName == EnemyName::Valkiyer ? HeroPosition() : LandingPoint(*projectile));
        co_await qf::WaitForSeconds(wait);
    }
}

// The routine outlives this call, so it gets a handle it can test after each wait rather than the
// reference.
void Valkyr::CallCrack(CrackController& crack) {
    StartRoutine(CrackRoutine(qf::Handle<CrackController>(&crack)));
}

// Sound, charge and preview start at once, the charge stops at 0.5 s, and the crack opens at 0.5 +
// 0.7 = 1.2 s. The preview's length equals that sum, so change them together.
qf::Routine Valkyr::CrackRoutine(qf::Handle<CrackController> crack) {
    if (soundManager) soundManager->PlaySound(soundManager->SpawnSound);
    qf::ParticleSystem* charge = enemyParticles ? enemyParticles->charge.Get() : nullptr;
    if (enemyParticles) enemyParticles->PlayParticle(charge);
    // The player sees where the crack will run for as long as the smash winds up.
    if (crack) crack->ShowPreview(1.2f);
    co_await qf::WaitForSeconds(0.5);
    // Read through the handles again, because the local pointer may have gone stale during the
    // wait.
    if (enemyParticles && enemyParticles->charge) enemyParticles->charge->Stop();
    co_await qf::WaitForSeconds(0.7);
    qf::Haptics::Play(qf::HapticPulse::Medium);
    if (gameManager) gameManager->ShakeCamera(1);
    if (crack) crack->GenerateCrack(crack->position ? crack->position->GetPosition() : crack->transform->GetPosition());
}

// Walk to the next waypoint (no attacks), stand there for pointStay (attacks allowed), and
// again, for as long as the boss lives. Without waypoints it stands and attacks in turns.
qf::Routine Valkyr::PointToPointRoutine() {
    while (!aiCycleStarted) co_await qf::WaitForFixedUpdate();
    while (agent && !agent->IsEnabled() && !agent->IsOnNavMesh()) co_await qf::WaitForFixedUpdate();
    EnemyAnimationController* animation = enemyAnimationController.Get();
    while (HealthAlive()) {
        // Frozen at a waypoint, it walks on only once thawed.
        while (IsFrozen()) co_await qf::WaitForFixedUpdate();
        if (qf::Transform* w = GetNextPoint()) {
            if (agent) {
                agent->SetStopped(false);
                agent->SetSpeed(wayPointAgentSpeed);
                agent->SetDestination(w->GetPosition());
            }
            if (animation) {
                animation->Walk(true);
                animation->Attack(false);
            }
        }
        // Gives the agent time to get its path. Without a path the loop below ends at once, and
        // the boss would count as arrived before setting out.
        co_await qf::WaitForSeconds(0.5);
        while (agent && agent->HasPath() && agent->GetRemainingDistance() > 1) co_await qf::WaitForSeconds(0.2);
        if (animation) {
            animation->Walk(false);
            animation->Attack(true);
        }
        if (agent && agent->IsEnabled()) agent->SetStopped(true);
        // Opened only after the agent is told to stop. At the default stay of 5 s, AiCycle's 0.2 s
        // polls get about 25 chances to attack.
        canAttackOnReach = true;
        co_await qf::WaitForSeconds(pointStay);
        canAttackOnReach = false;
        if (animation) animation->Attack(false);
    }
}

// Returns the waypoint at the index and then advances it, wrapping at the end: with three points,
// index 2 gives the third and becomes 0. The result can be null, which the caller must test.
qf::Transform* Valkyr::GetNextPoint() {
    // Without waypoints (or dead) the boss keeps its current point: nothing to advance through.
    if (petrollingPointss.empty() || IsDead()) return tempPetrol.Get();
    const int n = static_cast<int>(petrollingPointss.size());
    if (petrollingIndex < 0 || petrollingIndex >= n) petrollingIndex = 0;
    qf::Transform* w = petrollingPointss[static_cast<size_t>(petrollingIndex)].Get();
    petrollingIndex = (petrollingIndex + 1) % n;
    return w;
}

void Valkyr::LateUpdate() {
    if (aiCycleStarted && enemyAlertType == EnemyAlertType::Tactical && HealthAlive()) MoveAttack();
}

// Called every frame, but the early returns let a new destination through only when the agent has
// no path or is within 0.6 of its goal.
void Valkyr::MoveAttack() {
    if (petrollingPointss.empty() || IsDead()) return;
    const int n = static_cast<int>(petrollingPointss.size());
    if (petrollingIndex >= n || petrollingIndex < 0) {
        petrollingIndex = 0;
        return;
    }
    // While a path is pending the agent may not have one yet; without this test that would look
    // like arrival and skip a waypoint.
    if (!agent || !agent->IsEnabled() || agent->IsPathPending() || !agent->IsOnNavMesh()) return;
    if (agent->HasPath() && agent->GetRemainingDistance() > 0.6f) return;
    tempPetrol = petrollingPointss[static_cast<size_t>(petrollingIndex)];
    if (!tempPetrol) return;
    agent->SetStopped(false);
    agent->SetSpeed(1);
    agent->SetDestination(tempPetrol->GetPosition());
    if (enemyAnimationController) enemyAnimationController->Walk(true);
    petrollingIndex = (petrollingIndex + 1) % n;
    LookAtHero();
}

// Volleys and smashes under way end too: a crack still winding up does not open.
void Valkyr::StopCoroutines() {
    if (agent && agent->IsEnabled()) agent->SetStopped(true);
    StopAllRoutines();
    if (sciFiBeamScript) sciFiBeamScript->Stop();
}

}  // namespace quiverfall
