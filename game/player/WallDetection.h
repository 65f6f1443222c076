// The hero's wall probe: a ray straight ahead that tells whether the standing hero faces a wall,
// so it turns to its target but does not shoot into the wall.
#pragma once

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class WallDetection : public qf::Component {
    QF_COMPONENT(WallDetection)
public:
    static void Reflect(qf::TypeBuilder<WallDetection>& t);

    float maxDistance = 10;  // world units
    qf::LayerMask wallLayer = qf::LayerMask::Everything();
    // Shared by every probe; read by the hero's movement. A hit on anything not tagged "Wall"
    // leaves it as it was.
    static inline bool hitWall = false;

    void FixedUpdate() override;
};

}  // namespace quiverfall
