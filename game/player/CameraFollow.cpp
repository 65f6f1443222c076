// The smoothed follow rig, after every frame.
#include "game/player/CameraFollow.h"

namespace quiverfall {

// Keeps the starting local pose, then eases the rig towards the target's pose plus offsets after
// the frame's updates, so it follows where the target has already moved.
void CameraFollow::Start() {
    originalPosition = transform->GetLocalPosition();
    originalRotation = transform->GetLocalRotation();
}

void CameraFollow::LateUpdate() {
    qf::Transform* followed = target.Get();
    if (!followed) return;
    desiredPosition = followed->GetPosition() + offsetPosition;
    desiredRotation = qf::math::Euler(followed->GetEulerAngles() + offsetRotation);
    // Clamped to 0..1 so the rig cannot overshoot. At 0.125, a gap of 8 units closes by 1, then by
    // 0.875.
    const float share = qf::math::Clamp01(smoothSpeed);
    transform->SetPosition(qf::math::Lerp(transform->GetPosition(), desiredPosition, share));
    transform->SetRotation(qf::math::Slerp(transform->GetRotation(), desiredRotation, share));
}

}  // namespace quiverfall
