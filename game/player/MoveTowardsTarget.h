// The mover of a hazard projectile: pushed once at the hero's aim point when switched on (it
// does not home), and switched off 1.2 s later.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace quiverfall {

class MoveTowardsTarget : public qf::Component {
    QF_COMPONENT(MoveTowardsTarget)
public:
    static void Reflect(qf::TypeBuilder<MoveTowardsTarget>& t);

    float forceMagnitude = 5;  // units of impulse
    qf::Handle<qf::Rigidbody> rb;
    qf::Handle<qf::Transform> target;
    qf::Vector3 direction{0};
    qf::Quaternion initialrotation = qf::math::Identity();

    void OnEnable() override;
    void OnDisable() override;
    void Diable();
};

}  // namespace quiverfall
