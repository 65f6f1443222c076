// Registers the cameras, the virtual cameras, the brain and the projection adjuster; each declares
// its fields beside its class.
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"

namespace qf {

// Registers just the types that stand as components on an object. CameraLens, FollowBody and
// CameraNoise are read through VirtualCamera's fields and need no entry.
void RegisterCameraTypes() {
    ComponentTypes::Register<Camera>();
    ComponentTypes::Register<ProjectionAdjuster>();
    ComponentTypes::Register<VirtualCamera>();
    ComponentTypes::Register<CameraBrain>();
}

}  // namespace qf
