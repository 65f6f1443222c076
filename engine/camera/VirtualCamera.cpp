// Virtual camera rigs (follow with damping, lens, noise) and the brain that puts the live rig's
// view on the real camera.
#include "engine/camera/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace qf {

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

void CameraNoise::Reflect(TypeBuilder<CameraNoise>& type) {
    type.Field("amplitudeGain", &CameraNoise::amplitudeGain)
        .Field("frequencyGain", &CameraNoise::frequencyGain)
        .Field("positionAmplitude", &CameraNoise::positionAmplitude)
        .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
        .Field("frequency", &CameraNoise::frequency);
}

// The strings are the keys templates use, so renaming one breaks existing templates. The placed
// flag and enableOrder are run-time state and stay out of the table.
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

namespace {
// ln(100): after `damping` seconds 1 % of the gap is left.
constexpr float kLogNegligibleResidual = 4.60517f;

// Enabled rigs, not owned. OnEnable adds a rig, OnDisable and the destructor take it out, so no
// pointer outlives its rig.
std::vector<VirtualCamera*>& Rigs() {
    static std::vector<VirtualCamera*> rigs;
    return rigs;
}
std::vector<CameraBrain*>& Brains() {
    static std::vector<CameraBrain*> brains;
    return brains;
}
// Only ever counts up, so a later enable always has the larger number and ties in Live() have one
// winner.
uint64_t nextEnableOrder = 1;

// Called from several places; the GetSystem test keeps it to one camera system per engine, and
// without an engine nothing happens.
void EnsureCameraSystem() {
    if (!Engine::Exists()) return;
    Engine& engine = Engine::Current();
    if (!engine.GetSystem<CameraSystem>()) engine.EmplaceService<CameraSystem>();
}

// Returns the part of the gap to close in this step. The exponential makes the result independent
// of frame rate: with a gap of 10 and damping 1, one step of 1 s closes about 9.9, and two steps
// of 0.5 s close 9 and then 0.9. The rigid case is tested first, so it closes the gap even when
// deltaTime is 0.
float Damp(float gap, float dampingSeconds, float deltaTime) {
    if (dampingSeconds <= 0) return gap;  // rigid
    if (deltaTime <= 0) return 0;
    return gap * (1 - std::exp(-kLogNegligibleResidual * deltaTime / dampingSeconds));
}

// A smooth wave in [-1, 1] from three incommensurate sines; `seed` decorrelates the axes.
float Wave(double t, float seed) {
    // The weights 0.5, 0.3 and 0.2 add up to 1, which keeps the sum within [-1, 1].
    double a = std::sin(t * 1.0 + seed * 1.7) * 0.5 + std::sin(t * 2.31 + seed * 5.3) * 0.3 +
               std::sin(t * 4.77 + seed * 11.1) * 0.2;
    return static_cast<float>(a);
}

float SmoothStep(float t) {
    t = math::Clamp01(t);
    // The slope is 0 at both ends, so a blend starts and stops gently; 0.25 gives 0.15625 and 0.5
    // stays 0.5.
    return t * t * (3 - 2 * t);
}

CameraLens Mix(const CameraLens& a, const CameraLens& b, float t) {
    // Filled by position: the order here and in LensOf must match the order of the fields in
    // CameraLens.
    return {glm::mix(a.fieldOfView, b.fieldOfView, t), glm::mix(a.orthographicSize, b.orthographicSize, t),
            glm::mix(a.nearClipPlane, b.nearClipPlane, t), glm::mix(a.farClipPlane, b.farClipPlane, t)};
}

CameraLens LensOf(const Camera& c) {
    return {c.fieldOfView, c.orthographicSize, c.nearClipPlane, c.farClipPlane};
}

void ApplyLens(Camera& c, const CameraLens& lens) {
    c.fieldOfView = lens.fieldOfView;
    c.orthographicSize = lens.orthographicSize;
    c.nearClipPlane = lens.nearClipPlane;
    c.farClipPlane = lens.farClipPlane;
}
}  // namespace

VirtualCamera* VirtualCamera::Live() {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : Rigs())
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->enableOrder > best->enableOrder))
            best = v;
    return best;
}

void VirtualCamera::OnEnable() {
    EnsureCameraSystem();
    // A fresh number on each enable, so switching a rig off and on makes it win against others of
    // equal priority.
    enableOrder = nextEnableOrder++;
    // Makes the next UpdateRig snap, instead of gliding in from wherever the rig stood when it was
    // disabled.
    placed = false;
    auto& rigs = Rigs();
    // A rig listed twice would be damped twice a frame and so follow too fast.
    if (std::find(rigs.begin(), rigs.end(), this) == rigs.end()) rigs.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(Rigs(), this);
}

VirtualCamera::~VirtualCamera() {
    // Covers a rig destroyed while still listed; erasing one already removed does nothing.
    std::erase(Rigs(), this);
}

Vector3 VirtualCamera::WantedPosition() const {
    Transform* target = follow.Get();
    if (!target) return transform->GetPosition();
    Quaternion r = transform->GetRotation();
    // followOffset is in world axes, while shoulderOffset and the distance turn with the rig. With
    // no offsets, distance 10 and no rotation, a target at (0, 0, 0) gives (0, 0, -10).
    return target->GetPosition() + body.followOffset + r * (body.shoulderOffset + Vector3(0, 0, -body.cameraDistance));
}

void VirtualCamera::UpdateRig(float deltaTime) {
    // Aiming comes first because WantedPosition uses the rotation set here. A target almost at the
    // rig's own position gives no usable direction, so the rotation is kept.
    if (Transform* aim = lookAt.Get()) {
        Vector3 d = aim->GetPosition() - transform->GetPosition();
        if (glm::length(d) > math::kEpsilon) transform->SetRotation(math::LookRotation(d));
    }
    Vector3 wanted = WantedPosition();
    if (!placed) {
        transform->SetPosition(wanted);
        placed = true;
        return;
    }
    // Damped per axis of the rig, so "z damping" always means along the line of sight.
    Quaternion r = transform->GetRotation();
    // The inverse rotation takes the world gap into the rig's axes for damping; multiplying the
    // step by r below takes it back to world axes.
    Vector3 gap = glm::inverse(r) * (wanted - transform->GetPosition());
    Vector3 step{Damp(gap.x, body.damping.x, deltaTime), Damp(gap.y, body.damping.y, deltaTime),
                 Damp(gap.z, body.damping.z, deltaTime)};
    transform->SetPosition(transform->GetPosition() + r * step);
}

void VirtualCamera::NoiseAt(double t, Vector3& positionOffset, Vector3& rotationDegrees) const {
    // Cleared before the early return, so callers may pass uninitialised vectors.
    positionOffset = Vector3(0);
    rotationDegrees = Vector3(0);
    if (noise.amplitudeGain == 0) return;
    // Cycles turned into radians: frequency 3 at gain 1 and t = 0.5 is 1.5 cycles, about 9.42.
    // Kept in double so that the wave stays smooth at large game times.
    double phase = t * noise.frequency * noise.frequencyGain * 2.0 * 3.14159265358979;
    for (int i = 0; i < 3; ++i) {
        // Each axis has its own seed, 0.5 to 2.5 for position and 7.25 to 9.25 for rotation, so
        // the six waves do not move in step.
        positionOffset[i] = noise.positionAmplitude[i] * Wave(phase, float(i) + 0.5f);
        rotationDegrees[i] = noise.rotationAmplitude[i] * Wave(phase, float(i) + 7.25f);
    }
    positionOffset *= noise.amplitudeGain;
    rotationDegrees *= noise.amplitudeGain;
}

void CameraBrain::Awake() {
    EnsureCameraSystem();
}

void CameraBrain::OnEnable() {
    auto& brains = Brains();
    if (std::find(brains.begin(), brains.end(), this) == brains.end()) brains.push_back(this);
}

void CameraBrain::OnDisable() {
    std::erase(Brains(), this);
}

CameraBrain::~CameraBrain() {
    std::erase(Brains(), this);
}

void CameraBrain::Drive(float deltaTime, double gameTime) {
    Camera* camera = GetComponent<Camera>();
    VirtualCamera* live = VirtualCamera::Live();
    if (!camera || !live) return;
    if (active.Get() != live) {
        // Read before active is overwritten: a brain that had no rig so far cuts to its first one
        // rather than blending from the camera's initial pose.
        bool hadOne = static_cast<bool>(active);
        active = live;
        // The blend starts from what the real camera shows now, not from the old rig, so a change
        // in the middle of a blend goes on without a jump.
        blendFromPosition = transform->GetPosition();
        blendFromRotation = transform->GetRotation();
        blendFromLens = LensOf(*camera);
        blendSeconds = hadOne ? std::max(defaultBlendSeconds, 0.0f) : 0;
        blendElapsed = 0;
    }
    // Capped at blendSeconds, so the two become equal at the end and IsBlending() turns false;
    // after a cut both are 0. A negative deltaTime cannot run the blend backwards.
    blendElapsed = std::min(blendElapsed + std::max(deltaTime, 0.0f), blendSeconds);

    Vector3 shakePosition, shakeRotation;
    live->NoiseAt(gameTime, shakePosition, shakeRotation);
    Quaternion rigRotation = live->transform->GetRotation();
    // Shake goes only into the camera's pose, never into the rig's transform, where the next
    // UpdateRig would take it for a gap to close.
    Vector3 position = live->transform->GetPosition() + rigRotation * shakePosition;
    Quaternion rotation = rigRotation * math::Euler(shakeRotation);
    CameraLens lens = live->lens;
    // The end point is the live rig's pose of this frame, so the blend follows a moving rig. After
    // 0.125 s of 0.5 s, t is SmoothStep(0.25), about 0.16. The first test also rules out dividing
    // by 0.
    if (blendSeconds > 0 && blendElapsed < blendSeconds) {
        float t = SmoothStep(blendElapsed / blendSeconds);
        position = glm::mix(blendFromPosition, position, t);
        rotation = math::Slerp(blendFromRotation, rotation, t);
        lens = Mix(blendFromLens, lens, t);
    }
    transform->SetPositionAndRotation(position, rotation);
    ApplyLens(*camera, lens);
}

void CameraSystem::Draw() {
    float dt = Time::DeltaTime();
    // Rigs move before any brain reads them, or the camera would lag a frame behind. Rigs that are
    // not live move too, so one that becomes live has already caught up. Nothing called from these
    // loops may enable or disable a rig or brain, as that changes the vector being walked.
    for (VirtualCamera* v : Rigs()) v->UpdateRig(dt);
    for (CameraBrain* b : Brains()) b->Drive(dt, Time::GameTimeExact());
}

}  // namespace qf
