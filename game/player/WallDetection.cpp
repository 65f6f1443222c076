// The wall probe, every physics step.
#include "game/player/WallDetection.h"

namespace quiverfall {

void WallDetection::FixedUpdate() {
    qf::RaycastHit hit;
    if (!qf::Physics::Raycast(transform->GetPosition(), transform->Forward(), hit, maxDistance, wallLayer)) {
        hitWall = false;
        return;
    }
    if (hit.collider && hit.collider->gameObject->CompareTag("Wall")) hitWall = true;
}

}  // namespace quiverfall
