// The smoothed follow rig, after every frame.
#include "game/player/CameraFollow.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Moves the rig toward a pose derived from the target's world position and Euler angles plus the
// two offsets. Start records the local starting pose; LateUpdate does the following and leaves the
// rig where it is while there is no target.
void CameraFollow::Reflect(qf::TypeBuilder<CameraFollow>& t) {
    t.Field("target", &CameraFollow::target)
        .Field("offsetPosition", &CameraFollow::offsetPosition)
        .Field("offsetRotation", &CameraFollow::offsetRotation)
        .Field("smoothSpeed", &CameraFollow::smoothSpeed);
}

void CameraFollow::Start() {
    originalPosition = transform->GetLocalPosition();
    originalRotation = transform->GetLocalRotation();
}

void CameraFollow::LateUpdate() {
    qf::Transform* followed = target.Get();
    if (!followed) return;
    desiredPosition = followed->GetPosition() + offsetPosition;
    desiredRotation = qf::math::Euler(followed->GetEulerAngles() + offsetRotation);
    // Clamped so the rig cannot overshoot: 0 holds it still, 1 snaps it to the target. At 0.125 a
    // gap of 8 units to a resting target shrinks to 7, then 6.125.
    const float share = qf::math::Clamp01(smoothSpeed);
    transform->SetPosition(qf::math::Lerp(transform->GetPosition(), desiredPosition, share));
    transform->SetRotation(qf::math::Slerp(transform->GetRotation(), desiredRotation, share));
}

}  // namespace quiverfall
