// The coin's arcs: the scatter, the flight to the hero, and the touch that collects.
#include "game/screens/LerpToTarget.h"

#include "engine/content/Content.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/player/PlayerSounds.h"

namespace quiverfall {

// Moves a coin in a straight line with an arc offset on top, first to a scatter point and later to
// the hero. OnEnable starts the scatter and LerpToPlayer the flight; each stops the running Move
// first, because both share elapsedTime, the current curve and the target. Touching the coin does
// not move it directly: OnTriggerEnter asks the level to bring the coins in.
void LerpToTarget::Reflect(qf::TypeBuilder<LerpToTarget>& t) {
    t.Field("waitTime", &LerpToTarget::waitTime)
        .Field("lerpOffset", &LerpToTarget::lerpOffset)
        .Field("playerLerpOffset", &LerpToTarget::playerLerpOffset)
        .Field("lerpCurve", &LerpToTarget::lerpCurve)
        .Field("playerLerpCurve", &LerpToTarget::playerLerpCurve)
        .Field("transformLerp", &LerpToTarget::transformLerp)
        .Field("target", &LerpToTarget::target)
        .Field("targets", &LerpToTarget::targets)
        .Field("canLerp", &LerpToTarget::canLerp)
        .Field("parentObj", &LerpToTarget::parentObj);
}

void LerpToTarget::Awake() {
    storeTransformPos = transform->GetLocalPosition();
}

// Every time the coin appears it scatters from where it was made; without any scatter point it
// stays there.
void LerpToTarget::OnEnable() {
    transform->SetLocalPosition(storeTransformPos);
    // A target that is already set is kept, so the random draw happens only while there is none.
    if (!target && !targets.empty())
        target = targets[static_cast<size_t>(qf::Random::Range(0, static_cast<int>(targets.size())))];
    if (!target) return;
    curLerpCurve = lerpCurve;
    curLerpOffset = lerpOffset;
    elapsedTime = 0;
    StopRoutine(moving);
    moving = StartRoutine(Move(false));
}

void LerpToTarget::OnTriggerEnter(qf::Collider& other) {
    if (!other.gameObject->CompareTag("Player")) return;
    // Switched off at the first touch, and canLerp is cleared below, so one coin does not ask the
    // level twice.
    if (auto* box = GetComponent<qf::BoxCollider>()) box->SetEnabled(false);
    if (!canLerp) return;
    canLerp = false;
    if (LevelManager* level = GameManager::Level()) level->FloatAndMoveTowardsPlayer();
}

void LerpToTarget::LerpToPlayer(qf::Transform* targetTransform, bool follow, bool destoryOnReach) {
    curLerpCurve = playerLerpCurve;
    curLerpOffset = playerLerpOffset;
    // Without a parent the coin's local position is its world position. Move compares it with the
    // target's local position, so the target should have no offset parent either.
    transform->SetParent(nullptr);
    target = targetTransform;
    elapsedTime = 0;
    transformLerp = follow;
    waitTime = 0.5f;
    StopRoutine(moving);
    moving = StartRoutine(Move(destoryOnReach));
}

qf::Routine LerpToTarget::Move(bool destoryOnReach) {
    const qf::Vector3 start = transform->GetLocalPosition();
    const qf::Vector3 fixedGoal = target ? target->GetLocalPosition() : start;
    while (elapsedTime < waitTime) {
        float t = waitTime > 0 ? elapsedTime / waitTime : 1;
        qf::Vector3 goal = transformLerp && target ? target->GetLocalPosition() : fixedGoal;
        // At t 0.5 the coin is at the midpoint plus the offset times the curve's value there; the
        // curve must end at 0 for the coin to land on the goal.
        transform->SetLocalPosition(start + (goal - start) * qf::math::Clamp01(t) +
                                    curLerpOffset * curLerpCurve.Evaluate(t));
        elapsedTime += qf::Time::DeltaTime();
        co_await qf::WaitForEndOfFrame();
    }
    co_await qf::WaitForEndOfFrame();
    // A scattered coin stops here and stays visible, waiting to be collected.
    if (!destoryOnReach) co_return;
    if (PlayerSounds* sounds = GameManager::Sounds()) sounds->PlaySound(collectSound, kCollectVolume);
    if (parentObj) parentObj->gameObject->SetActive(false);
    gameObject->SetActive(false);
}

}  // namespace quiverfall
