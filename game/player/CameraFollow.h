// A camera rig that follows its target with a fixed world offset, closing a fixed share of the
// remaining way every frame.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace quiverfall {

class CameraFollow : public qf::Component {
    QF_COMPONENT(CameraFollow)
public:
    static void Reflect(qf::TypeBuilder<CameraFollow>& t);

    qf::Handle<qf::Transform> target;
    qf::Vector3 offsetPosition{0};  // world offset, not turned with the target
    qf::Vector3 offsetRotation{0};  // degrees added to the target's Euler angles
    float smoothSpeed = 0.125f;     // share of the remaining way covered per frame
    qf::Vector3 desiredPosition{0};
    qf::Quaternion desiredRotation = qf::math::Identity();
    qf::Vector3 originalPosition{0};
    qf::Quaternion originalRotation = qf::math::Identity();

    void Start() override;
    void LateUpdate() override;
};

}  // namespace quiverfall
