// Procedural poses keyed by animation state: each part's bend follows its motions' curves and
// settles smoothly when the state changes.
#include "engine/render/Pose.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace qf {

namespace {
// Bends an object's parts according to the current animation state. Start finds the Animator and
// BindParts resolves each motion's part name to a transform and its rest pose. LateUpdate then
// picks the state and time, adds up the weighted motions of that state into a target for each
// part, eases the current bend towards it and writes rest pose plus bend.
constexpr float kTwoPi = 6.2831853f;

// Starts and ends with zero slope: 0.25 gives about 0.16, 0.5 gives 0.5.
float Ease(float t) {
    t = math::Clamp01(t);
    return t * t * (3 - 2 * t);
}
}  // namespace

std::vector<PoseMotion> PoseDriver::CharacterMotions() {
    using C = PoseCurve;
    // The last two numbers are cycles and phase. A phase of 0.5 puts the right leg opposite the
    // left: at t = 0.25 LegL is at +35 degrees and LegR at -35.
    return {
        // Idle: a slow breath.
        {"Idle", "Body", {2, 0, 0}, {0, 0.02f, 0}, C::Swing, 1, 0},
        {"Idle", "ArmL", {0, 0, 4}, {}, C::Swing, 1, 0},
        {"Idle", "ArmR", {0, 0, -4}, {}, C::Swing, 1, 0},
        // Run: legs and arms swing in turn, the body bobs twice a stride.
        {"Run", "LegL", {35, 0, 0}, {}, C::Swing, 1, 0},
        {"Run", "LegR", {35, 0, 0}, {}, C::Swing, 1, 0.5f},
        {"Run", "ArmL", {-30, 0, 0}, {}, C::Swing, 1, 0},
        {"Run", "ArmR", {-30, 0, 0}, {}, C::Swing, 1, 0.5f},
        {"Run", "Body", {8, 0, 0}, {0, 0.05f, 0}, C::Swing, 2, 0.25f},
        // Attack: raise the bow arm and draw, release at 70 % of the loop.
        {"Attack", "ArmL", {-80, 0, 0}, {}, C::Rise, 1, 0},
        {"Attack", "ArmR", {-75, -25, 0}, {0, 0, -0.1f}, C::Release, 1, 0.7f},
        {"Attack", "Body/Bow", {0, 0, 10}, {}, C::Release, 1, 0.7f},
        // Hit: a quick flinch backwards.
        {"Hit", "Body", {-18, 0, 0}, {0, 0, -0.08f}, C::Pulse, 1, 0},
        {"Hit", "Head", {-15, 0, 0}, {}, C::Pulse, 1, 0},
        // Death: fall over backwards and stay down.
        {"Death", "Body", {-85, 0, 0}, {0, -0.35f, -0.2f}, C::Rise, 1, 0},
        {"Death", "LegL", {-20, 0, 0}, {}, C::Rise, 1, 0},
        {"Death", "LegR", {-10, 0, 0}, {}, C::Rise, 1, 0},
        // Kick: the right leg swings forward once.
        {"Kick", "LegR", {-80, 0, 0}, {}, C::Pulse, 1, 0},
        {"Kick", "Body", {-10, 0, 0}, {}, C::Pulse, 1, 0},
    };
}

// A non-empty name overrides the Animator until an empty one is set.
void PoseDriver::SetState(std::string stateName, float t) {
    manualState = std::move(stateName);
    manualTime = t;
}

void PoseDriver::Start() {
    animator = gameObject->GetComponentInParent<Animator>();
    BindParts();
}

void PoseDriver::BindParts() {
    // Motions that name the same transform share one part, so their bends add up and its rest pose
    // is recorded once per binding.
    parts.clear();
    // Stays -1 for a part that is not found, and LateUpdate skips that motion.
    motionPart.assign(motions.size(), -1);
    for (size_t i = 0; i < motions.size(); ++i) {
        Transform* t = transform->Find(motions[i].part);
        if (!t) continue;
        int index = -1;
        for (size_t p = 0; p < parts.size(); ++p)
            if (parts[p].transform.Get() == t) index = int(p);
        if (index < 0) {
            Part part;
            part.transform = t;
            part.restPosition = t->GetLocalPosition();
            part.restRotation = t->GetLocalRotation();
            parts.push_back(part);
            index = int(parts.size() - 1);
        }
        motionPart[i] = index;
    }
}

float PoseDriver::Weight(const PoseMotion& m, float t) const {
    float loop = t - std::floor(t);
    switch (m.curve) {
        case PoseCurve::Swing:
            return std::sin(kTwoPi * (m.cycles * t + m.phase));
        case PoseCurve::Pulse:
            return std::sin(3.14159265f * loop);
        case PoseCurve::Rise:
            // Uses the unwrapped time, so the pose holds once reached. Cycles is the number of
            // loops the rise takes: 2 gives half the bend at t = 1.
            return Ease(t / std::max(m.cycles, 1e-3f));
        case PoseCurve::Release: {
            float release = m.phase > 0 ? m.phase : 0.7f;
            // Builds up until the release point, then drops to nothing. With 0.7, a loop of 0.35
            // gives 0.5 and 0.7 gives 0.
            return loop < release ? Ease(loop / release) : 0.0f;
        }
    }
    return 0;
}

void PoseDriver::LateUpdate() {
    // Only a changed number of motions triggers a new binding; renaming a part in place does not.
    if (motionPart.size() != motions.size()) BindParts();
    if (!manualState.empty()) {
        state = manualState;
        normalizedTime = manualTime;
    } else if (Animator* a = animator.Get()) {
        state = a->CurrentStateName();
        normalizedTime = a->NormalizedTime();
    }
    for (Part& p : parts) {
        // Targets are sums, so they start from zero each frame, and a part without a motion in
        // this state settles back to rest.
        p.targetRotation = Vector3(0);
        p.targetOffset = Vector3(0);
    }
    for (size_t i = 0; i < motions.size(); ++i) {
        const PoseMotion& m = motions[i];
        if (motionPart[i] < 0 || (m.state != "*" && m.state != state)) continue;
        float w = Weight(m, normalizedTime);
        Part& p = parts[size_t(motionPart[i])];
        p.targetRotation += m.rotation * w;
        p.targetOffset += m.offset * w;
    }
    float dt = Time::DeltaTime();
    // The exponential makes settling independent of frame rate: after blendSeconds about 95 % of
    // the gap is closed, and a value of 0 or less snaps at once.
    float k = blendSeconds > 0 ? 1 - std::exp(-dt / blendSeconds * 3) : 1;
    for (Part& p : parts) {
        Transform* t = p.transform.Get();
        if (!t) continue;
        p.rotation += (p.targetRotation - p.rotation) * k;
        p.offset += (p.targetOffset - p.offset) * k;
        // Computed from the rest pose each time, so bends never pile up from frame to frame.
        t->SetLocalRotation(p.restRotation * math::Euler(p.rotation));
        t->SetLocalPosition(p.restPosition + p.offset);
    }
}

}  // namespace qf
