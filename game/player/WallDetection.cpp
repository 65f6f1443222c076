// The wall probe, every physics step.
#include "game/player/WallDetection.h"

#include "engine/content/Content.h"

namespace quiverfall {

// Casts a ray along the object's forward direction and records in hitWall whether a wall is ahead.
void WallDetection::Reflect(qf::TypeBuilder<WallDetection>& t) {
    t.Field("maxDistance", &WallDetection::maxDistance).Field("wallLayer", &WallDetection::wallLayer);
}

void WallDetection::FixedUpdate() {
    qf::RaycastHit hit;
    // With the default reach of 10, a wall 12 units ahead with nothing nearer clears the flag.
    if (!qf::Physics::Raycast(transform->GetPosition(), transform->Forward(), hit, maxDistance, wallLayer)) {
        hitWall = false;
        return;
    }
    if (hit.collider && hit.collider->gameObject->CompareTag("Wall")) hitWall = true;
}

}  // namespace quiverfall
