// A camera that stays `height` above and `distance` behind its target (along world -z), keeps
// its own rotation, and stops following sideways half a second after it first runs. It adapts
// the projection to the screen's shape through a projection adjuster, again whenever the screen
// changes size.
#pragma once

#include "engine/camera/Camera.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace quiverfall {

class SimpleCameraFollow : public qf::Component {
    QF_COMPONENT(SimpleCameraFollow)
public:
    static void Reflect(qf::TypeBuilder<SimpleCameraFollow>& t);

    // Published when created.
    static inline qf::Handle<SimpleCameraFollow> Instance;

    qf::Handle<qf::Transform> target;
    float distance = 30;
    float height = 30;
    float fieldOfView = 45;                               // not read
    qf::Vector3 offset{0};                                // (0, height, -distance), every frame
    bool constraintCamX = false, constraintCamZ = false;  // keep the camera's own world x or z
    qf::Handle<qf::Camera> cam;                           // the camera on the same object
    int lastScreenWidth = 0, lastScreenHeight = 0;
    float baseAspectRatio = 0.562f;  // width / height of the reference screen (9:16)
    float currentAspectRatio = 0.625f;
    float aspectRatioMultiplier = 1;  // not read
    qf::Vector2 baseScale{1, 1};      // the projection's scale at the reference shape
    float aspectRatioDifference = 1;  // current ratio / reference ratio
    qf::Handle<qf::ProjectionAdjuster> projectionAdjuster;

    void AdjustCameraForResolution();
    // Tuning buttons: one unit or degree more (plus) or less.
    void UpdateDisatnce(bool plus);
    void UpdateHeight(bool plus);
    void UpdateRotation(bool plus);
    void UpdateFOV(bool plus);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    qf::Routine LockSidewaysFollow();
};

}  // namespace quiverfall
