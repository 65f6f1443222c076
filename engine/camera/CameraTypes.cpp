// Cameras, virtual cameras, the brain and the projection adjuster in templates, with their
// fields by the names templates use.
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"

namespace qf {

// Binds the names templates write to members of the camera components and of the records nested in
// them. Each Reflect hands its builder name and member pairs, and the template reader later looks
// up every JSON key among them, so a changed string here makes templates that use the old name
// fail to load. A key left out of a template leaves the member at its initial value.
// RegisterCameraTypes must run before a template naming these components is read.
void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("orthographic", &Camera::orthographic)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("aspect", &Camera::aspect)
        .Field("depth", &Camera::depth)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

void ProjectionAdjuster::Reflect(TypeBuilder<ProjectionAdjuster>& type) {
    type.Field("aspectScale", &ProjectionAdjuster::aspectScale)
        .Field("keepReferenceWidth", &ProjectionAdjuster::keepReferenceWidth)
        .Field("referenceAspectRatio", &ProjectionAdjuster::referenceAspectRatio);
}

// These four values are what a brain copies onto its Camera each frame while a virtual camera is
// live, replacing whatever the Camera's own template set. The orthographic switch is not among
// them, so the projection mode stays with the Camera.
void CameraLens::Reflect(TypeBuilder<CameraLens>& type) {
    type.Field("fieldOfView", &CameraLens::fieldOfView)
        .Field("orthographicSize", &CameraLens::orthographicSize)
        .Field("nearClipPlane", &CameraLens::nearClipPlane)
        .Field("farClipPlane", &CameraLens::farClipPlane);
}

void FollowBody::Reflect(TypeBuilder<FollowBody>& type) {
    type.Field("followOffset", &FollowBody::followOffset)
        .Field("damping", &FollowBody::damping)
        .Field("cameraDistance", &FollowBody::cameraDistance)
        .Field("shoulderOffset", &FollowBody::shoulderOffset);
}

// amplitudeGain starts at 0, so a template that sets just the amplitudes or the frequency gets no
// shake until it sets the gain too.
void CameraNoise::Reflect(TypeBuilder<CameraNoise>& type) {
    type.Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("positionAmplitude", &CameraNoise::positionAmplitude)
        .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .Field("frequency", &CameraNoise::frequency);
}

// The placed flag and the enable order are run-time state and have no name here.
void VirtualCamera::Reflect(TypeBuilder<VirtualCamera>& type) {
    type.Field("priority", &VirtualCamera::priority)
        .Field("follow", &VirtualCamera::follow)
        .Field("lookAt", &VirtualCamera::lookAt)
        .Field("lens", &VirtualCamera::lens)
        .Field("body", &VirtualCamera::body)
        .Field("noise", &VirtualCamera::noise);
}

void CameraBrain::Reflect(TypeBuilder<CameraBrain>& type) {
    type.Field("defaultBlendSeconds", &CameraBrain::defaultBlendSeconds);
}

// Registers just the types that stand as components on an object. CameraLens, FollowBody and
// CameraNoise are read through VirtualCamera's fields and need no entry.
void RegisterCameraTypes() {
    ComponentTypes::Register<Camera>();
    ComponentTypes::Register<ProjectionAdjuster>();
    ComponentTypes::Register<VirtualCamera>();
    ComponentTypes::Register<CameraBrain>();
}

}  // namespace qf
