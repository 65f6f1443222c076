// The coin's arc to the hero.
#include "game/screens/LerpToTarget.h"

namespace quiverfall {

void LerpToTarget::LerpToPlayer(qf::Transform* targetTransform, bool follow, bool destoryOnReach) {
    curLerpCurve = playerLerpCurve;
    curLerpOffset = playerLerpOffset;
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
        transform->SetLocalPosition(start + (goal - start) * qf::math::Clamp01(t) + curLerpOffset * curLerpCurve.Evaluate(t));
        elapsedTime += qf::Time::DeltaTime();
        co_await qf::WaitForEndOfFrame();
    }
    co_await qf::WaitForEndOfFrame();
    if (!destoryOnReach) co_return;
    if (parentObj) parentObj->gameObject->SetActive(false);
    gameObject->SetActive(false);
}

}  // namespace quiverfall
