// Poses: the parts of a composite character (arms, legs, bow, head) bent by code from the
// animation controller's current state and normalised time: a run swings the legs, an attack
// draws and releases the bow, a hit flinches, a death falls over, a kick lifts a leg.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace qf {

class Animator;

// How a motion's weight moves over one loop of the state (t = normalised time modulo 1).
enum class PoseCurve {
    Swing,    // sin(2 pi (cycles t + phase)): both ways, `cycles` times a loop (run, idle)
    Pulse,    // 0 up to 1 and back once a loop (hit flinch, kick)
    Rise,     // eases from 0 to 1 over the first loop and holds (death fall); no repeat
    Release,  // rises to 1 until `phase` of the loop, then snaps back (draw and release)
};
constexpr std::array<std::string_view, 4> QfEnumNames(PoseCurve*) {
    return {"Swing", "Pulse", "Rise", "Release"};
}

// One bend of one part while the animator is in a state.
struct PoseMotion {
    std::string state;    // animator state name; "*" applies in every state
    std::string part;     // path of the part below the driver's object, e.g. "Body/ArmL"
    Vector3 rotation{0};  // Euler degrees added to the part's rest rotation at full weight
    Vector3 offset{0};    // added to the part's rest position at full weight (local units)
    PoseCurve curve = PoseCurve::Swing;
    float cycles = 1;
    float phase = 0;
    static void Reflect(TypeBuilder<PoseMotion>& type);
};

// Templates write a driver's motions as a list of motions, or as "Character" for
// PoseDriver::CharacterMotions().
template <>
struct FieldCodec<std::vector<PoseMotion>> {
    static bool Read(const ContentValue& value, std::vector<PoseMotion>& out, FieldReader& reader);
};

// Poses the parts after the animator has advanced (in the after-frame calls). Parts missing
// from the object are skipped. Without an animator, SetState drives the pose by hand.
class PoseDriver final : public Component {
    QF_COMPONENT(PoseDriver)
public:
    std::vector<PoseMotion> motions;
    // Seconds over which parts settle into a new state's pose.
    float blendSeconds = 0.12f;

    // Motions for a character whose parts are named Body, Head, ArmL, ArmR, LegL, LegR and
    // Body/Bow (optional), for states Idle, Run, Attack, Hit, Death and Kick.
    static std::vector<PoseMotion> CharacterMotions();

    // Drives the pose without an animator (or overrides it until cleared by an empty name).
    void SetState(std::string stateName, float normalizedTime);
    const std::string& CurrentState() const { return state; }

    static void Reflect(TypeBuilder<PoseDriver>& type);

    void Start() override;
    void LateUpdate() override;

private:
    struct Part {
        Handle<Transform> transform;
        Vector3 restPosition{0};
        Quaternion restRotation = math::Identity();
        Vector3 rotation{0};  // current bend, blended towards the target
        Vector3 offset{0};
        Vector3 targetRotation{0};
        Vector3 targetOffset{0};
    };
    void BindParts();
    float Weight(const PoseMotion& m, float t) const;
    Handle<Animator> animator;
    std::vector<Part> parts;
    std::vector<int> motionPart;  // per motion: index in parts, or -1
    std::string state;
    std::string manualState;
    float manualTime = 0;
    float normalizedTime = 0;
};

}  // namespace qf
