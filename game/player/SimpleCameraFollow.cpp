// The simple follow camera and its screen-shape adaptation.
#include "game/player/SimpleCameraFollow.h"

#include "engine/camera/Screen.h"
#include "engine/content/Content.h"

namespace quiverfall {

// Keeps the camera at a set height and distance from its target and scales the projection to the
// screen's shape. Awake gathers the camera, the adjuster and the screen size and sets the first
// scale; Start begins the timed sideways lock. LateUpdate then watches for a new screen size and
// places the camera. The tuning methods change distance and height, which the next LateUpdate
// applies, or the rotation and lens directly.
void SimpleCameraFollow::Reflect(qf::TypeBuilder<SimpleCameraFollow>& t) {
    t.Field("target", &SimpleCameraFollow::target)
        .Field("distance", &SimpleCameraFollow::distance)
        .Field("height", &SimpleCameraFollow::height)
        .Field("fieldOfView", &SimpleCameraFollow::fieldOfView)
        .Field("constraintCamX", &SimpleCameraFollow::constraintCamX)
        .Field("constraintCamZ", &SimpleCameraFollow::constraintCamZ)
        .Field("baseAspectRatio", &SimpleCameraFollow::baseAspectRatio)
        .Field("baseScale", &SimpleCameraFollow::baseScale)
        .Field("projectionAdjuster", &SimpleCameraFollow::projectionAdjuster)
        .Method("AdjustCameraForResolution", &SimpleCameraFollow::AdjustCameraForResolution)
        .Method("UpdateDisatnce", &SimpleCameraFollow::UpdateDisatnce)
        .Method("UpdateHeight", &SimpleCameraFollow::UpdateHeight)
        .Method("UpdateRotation", &SimpleCameraFollow::UpdateRotation)
        .Method("UpdateFOV", &SimpleCameraFollow::UpdateFOV)
        .Check("baseAspectRatio", [](const SimpleCameraFollow& f) {
            // AdjustCameraForResolution divides by this value.
            return f.baseAspectRatio > 0 ? std::string() : std::string("needs a reference shape above 0");
        });
}

void SimpleCameraFollow::Awake() {
    Instance = this;
    cam = GetComponent<qf::Camera>();
    // An adjuster set in the template wins; the one on this object is the fallback.
    if (!projectionAdjuster) projectionAdjuster = GetComponent<qf::ProjectionAdjuster>();
    lastScreenWidth = qf::Screen::Width();
    lastScreenHeight = qf::Screen::Height();
    AdjustCameraForResolution();
}

void SimpleCameraFollow::Start() {
    offset = {0, height, -distance};
    StartRoutine(LockSidewaysFollow());
}

qf::Routine SimpleCameraFollow::LockSidewaysFollow() {
    co_await qf::WaitForSeconds(0.5f);  // scaled
    // From now on LateUpdate keeps the x the camera has reached, so the half second before it lets
    // the camera line up with the target.
    constraintCamX = true;
}

void SimpleCameraFollow::AdjustCameraForResolution() {
    const int width = qf::Screen::Width(), height = qf::Screen::Height();
    // Height is the divisor below; without one the previous scale stays.
    if (height <= 0) return;
    currentAspectRatio = static_cast<float>(width) / static_cast<float>(height);
    // A 1536 x 2048 screen has ratio 0.75, and 0.75 / 0.562 scales the projection by about 1.33.
    aspectRatioDifference = currentAspectRatio / baseAspectRatio;
    if (projectionAdjuster) projectionAdjuster->aspectScale = baseScale * aspectRatioDifference;
}

void SimpleCameraFollow::LateUpdate() {
    if (qf::Screen::Width() != lastScreenWidth || qf::Screen::Height() != lastScreenHeight) {
        AdjustCameraForResolution();
        lastScreenWidth = qf::Screen::Width();
        lastScreenHeight = qf::Screen::Height();
    }
    offset = {0, height, -distance};
    qf::Transform* followed = target.Get();
    if (!followed) return;
    const qf::Vector3 own = transform->GetPosition(), at = followed->GetPosition();
    // With both defaults at 30 and no constraint, a target at (2, 0, 10) puts the camera at (2,
    // 30, -20).
    transform->SetPosition({constraintCamX ? own.x : at.x, at.y + height, constraintCamZ ? own.z : at.z - distance});
}

void SimpleCameraFollow::UpdateDisatnce(bool plus) {
    distance += plus ? 1.0f : -1.0f;
}
void SimpleCameraFollow::UpdateHeight(bool plus) {
    height += plus ? 1.0f : -1.0f;
}

void SimpleCameraFollow::UpdateRotation(bool plus) {
    qf::Vector3 euler = transform->GetEulerAngles();
    euler.x += plus ? 1.0f : -1.0f;
    transform->SetEulerAngles(euler);
}

void SimpleCameraFollow::UpdateFOV(bool plus) {
    if (cam) cam->fieldOfView += plus ? 1.0f : -1.0f;
}

}  // namespace quiverfall
