// Virtual cameras: rigs that each describe a wanted view (what to follow, how closely, which
// lens, how much shake), and the brain on the real camera that takes the view of the live one.
// The live virtual camera is the enabled one on an active object with the highest priority;
// among equals, the one enabled last. A change of live camera blends over the brain's blend time.
#pragma once

#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qf {

class Camera;

// What the real camera takes from the live virtual camera's lens.
struct CameraLens {
    float fieldOfView = 60;      // degrees, vertical
    float orthographicSize = 5;  // half the vertical view in world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    static void Reflect(TypeBuilder<CameraLens>& type);
};

// Where the rig stands relative to its follow target. The wanted position is
//   target + followOffset + rotation * (shoulderOffset + (0, 0, -cameraDistance))
// with the rig's own rotation, so the distance pulls the camera back along its line of sight.
struct FollowBody {
    Vector3 followOffset{0};
    // Seconds to close nearly all (99 %) of a gap along the rig's own x, y and z; 0 is rigid.
    Vector3 damping{1, 1, 1};
    float cameraDistance = 10;
    Vector3 shoulderOffset{0};
    static void Reflect(TypeBuilder<FollowBody>& type);
};

// Smooth pseudo-random shake; amplitudeGain 0 is still, 1 the full profile.
struct CameraNoise {
    float amplitudeGain = 0;
    float frequencyGain = 1;
    Vector3 positionAmplitude{0.15f, 0.15f, 0.05f};  // world units along the camera's axes
    Vector3 rotationAmplitude{0.8f, 0.8f, 0.4f};     // degrees about the camera's axes
    float frequency = 3;                             // cycles per second at frequencyGain 1
    static void Reflect(TypeBuilder<CameraNoise>& type);
};

class VirtualCamera final : public Component {
    QF_COMPONENT(VirtualCamera)
public:
    int priority = 10;
    // Absent: the rig stays where it is placed.
    Handle<Transform> follow;
    // Absent: the rig keeps its own rotation; present: it turns towards this target.
    Handle<Transform> lookAt;
    CameraLens lens;
    FollowBody body;
    CameraNoise noise;

    // The live virtual camera (as the brains see it), or null.
    static VirtualCamera* Live();
    bool IsLive() const { return Live() == this; }

    // Moves the rig towards its wanted pose over deltaTime; the first call after enabling snaps.
    void UpdateRig(float deltaTime);
    // The shake to add to the rig's pose at game time t, in the rig's own axes.
    void NoiseAt(double t, Vector3& positionOffset, Vector3& rotationDegrees) const;

    // Templates write follow and lookAt as paths inside the template, and lens, body and noise
    // as objects of their fields.
    static void Reflect(TypeBuilder<VirtualCamera>& type);
    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

private:
    Vector3 WantedPosition() const;
    bool placed = false;
    uint64_t enableOrder = 0;
};

// Drives the real camera on the same object from the live virtual camera: pose, lens and noise.
class CameraBrain final : public Component {
    QF_COMPONENT(CameraBrain)
public:
    // Seconds a change of live camera blends over (eased in and out); 0 cuts.
    float defaultBlendSeconds = 0.5f;

    VirtualCamera* ActiveVirtualCamera() const { return active.Get(); }
    bool IsBlending() const { return blendElapsed < blendSeconds; }

    // Applies the live rig to the camera; run once a frame by the camera system after every
    // after-frame call, before drawing.
    void Drive(float deltaTime, double gameTime);

    static void Reflect(TypeBuilder<CameraBrain>& type);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~CameraBrain() override;

private:
    Handle<VirtualCamera> active;
    Vector3 blendFromPosition{0};
    Quaternion blendFromRotation = math::Identity();
    CameraLens blendFromLens;
    float blendSeconds = 0;
    float blendElapsed = 0;
};

// The frame service that moves the rigs and the brains once a frame, in the drawing phase just
// before anything draws, so the view follows targets moved by every other call of the frame.
// A brain installs it on first use when the engine has none.
class CameraSystem final : public EngineSystem {
public:
    int Order() const override { return -100; }
    void Draw() override;
};

}  // namespace qf
