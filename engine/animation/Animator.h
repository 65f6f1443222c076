// Animation controllers: named parameters drive a state machine of clips; state hooks and clip
// events let game code act at exact moments of an animation. The renderer poses meshes from each
// animator's current state, clip and normalised time.
//
// A controller asset (assets/animators/*.json):
//
//   { "name": "Hero",
//     "parameters": [ {"name": "IsRuning", "type": "bool"},            // bool, float, int, trigger
//                     {"name": "speed", "type": "float", "default": 1} ],
//     "defaultState": "Idle",                                           // else the first state
//     "states": [
//       { "name": "Attack", "clip": "Shoot", "length": 1.0, "loop": true,  // clip: the state's name
//         "speed": 1, "speedParameter": "speed",       // playback speed times a float parameter
//         "hooks":  [ {"type": "PlayerBehaviour", "fields": {"attackTime": 0.7}} ],
//         "events": [ {"time": 0.35, "method": "PlayFootStep", "argument": 1} ],  // clip seconds
//         "transitions": [
//           {"to": "Idle", "conditions": [{"parameter": "isAttacking", "mode": "false"}]},
//           {"to": "Idle", "exitTime": 1.0} ] } ],
//     "anyState": [ {"to": "Defeat", "conditions": [{"parameter": "Isdead", "mode": "true"}]} ] }
//
// Condition modes: bool "true" (the default) / "false"; trigger "set" (the default); float
// "greater" / "less" and int also "equals" / "notEqual", each with a "threshold". A transition
// needs conditions, an exit time, or both; "offset" starts the destination part-way, and an
// any-state transition re-enters its own state only with "canTransitionToSelf". Transitions are
// instant: the old state's hooks hear "left" before the new state's hooks hear "entered". At most
// one transition is taken per update, any-state transitions first, then in file order.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Methods.h"

namespace qf {

class Animator;
class GameObject;
namespace animation {
struct ControllerAsset;
struct Transition;
struct ClipEvent;
}  // namespace animation

// ---- controller assets ------------------------------------------------------------------------

// A loaded controller, shared by every animator that plays it. Immutable once loaded.
class AnimatorController {
public:
    explicit AnimatorController(std::shared_ptr<const animation::ControllerAsset> asset);
    const std::string& Name() const;
    // The file it came from (or the name given to ParseAnimatorController).
    const std::string& Source() const;
    // A parameter of exactly this name (a linear search: for set-up code, not every frame).
    bool HasParameter(std::string_view name) const;
    bool HasState(std::string_view name) const;
    const animation::ControllerAsset& Asset() const { return *asset; }

private:
    std::shared_ptr<const animation::ControllerAsset> asset;
};

// The outcome of loading a controller: the controller, or what is wrong, as one line
// ("file: /states/1/transitions/0/to: no state named \"Atack\"") and in its parts.
struct AnimatorControllerResult {
    std::shared_ptr<const AnimatorController> controller;
    std::string error;
    std::string errorPath;  // JSON pointer of the offending value; "/" for the whole file
    std::string errorMessage;
    bool Ok() const { return controller != nullptr; }
};

// Reads a controller file. Files already loaded are shared, not read again.
AnimatorControllerResult LoadAnimatorController(const std::string& path);
// Reads a controller from JSON text; `source` names it in error messages.
AnimatorControllerResult ParseAnimatorController(std::string_view json, std::string_view source);

// ---- state hooks ------------------------------------------------------------------------------

// What a hook is told about its state at each notification.
struct AnimatorStateInfo {
    std::string_view name;
    int nameHash = 0;
    // 0 on entry, 1 after one play of the clip, growing past 1 while the state keeps playing.
    float normalizedTime = 0;
    float length = 0;  // clip length in seconds
    bool loop = false;
    float speed = 1;  // effective playback speed (state speed times its speed parameter)
    bool IsName(std::string_view n) const { return name == n; }
};

// Game behaviour attached to a state by type name in the controller asset. Each animator makes
// one instance per state (and per attachment); it lives as long as the animator plays that
// controller, so its fields carry over from one entry of the state to the next.
class StateHook {
public:
    virtual ~StateHook() = default;
    // Called, in this slot order: when the state is entered (normalised time 0), on every update
    // of the state after its time has advanced, and when the state is left.
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& state);
    virtual void OnStateUpdate(Animator& animator, const AnimatorStateInfo& state);
    virtual void OnStateExit(Animator& animator, const AnimatorStateInfo& state);
    // An authored field of this attachment ("attackTime": 0.7). Return false for a name the hook
    // does not know; the animator reports it once, naming the asset and the state.
    virtual bool SetField(std::string_view name, const MethodArg& value);

    // The state this instance belongs to, and the animator's object.
    const std::string& StateName() const { return *stateName; }
    Animator& GetAnimator() const { return *animator; }
    GameObject& GetGameObject() const;
    template <class T>
    T* GetComponent() const;

protected:
    // Field helpers for SetField: convert an authored value, false when it has the wrong kind.
    static bool ReadField(const MethodArg& value, float& out);
    static bool ReadField(const MethodArg& value, int& out);
    static bool ReadField(const MethodArg& value, bool& out);
    static bool ReadField(const MethodArg& value, std::string& out);

private:
    friend class Animator;
    Animator* animator = nullptr;
    const std::string* stateName = nullptr;
};

// Hook types by name, registered by game code at start ("EnemyAttackState").
class StateHooks {
public:
    using Factory = std::function<std::unique_ptr<StateHook>()>;
    // A later registration of the same name replaces the earlier one.
    static void Register(std::string_view typeName, Factory factory);
    template <class T>
    static void Register(std::string_view typeName) {
        Register(typeName, [] { return std::make_unique<T>(); });
    }
    // A new instance, or null when no type of that name is registered.
    static std::unique_ptr<StateHook> Create(std::string_view typeName);
    static bool IsRegistered(std::string_view typeName);
};

// ---- the animator -----------------------------------------------------------------------------

// Plays a controller on its object. Parameters are addressed by id (StringToHash, computed
// once) or by name. Setting or reading a parameter the controller lacks does nothing (reads give
// 0 / false) and is reported once per controller and name.
class Animator final : public Component {
    QF_COMPONENT(Animator)
public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator() = default;
    // A copy plays the same controller with the same parameter values, from its default state,
    // with hooks of its own. A copy of a template has its controller's parameters (at their
    // defaults) from the moment it exists, before any created call and while inactive.
    Animator(const Animator& other);
    ~Animator() override;

    // The id of a parameter or state name; compute it once and keep it.
    static int StringToHash(std::string_view name);

    // Binds a controller: parameters take their defaults and the default state is entered at the
    // next update. Null unbinds.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return controller.get(); }

    void SetBool(int id, bool value);
    void SetFloat(int id, float value);
    void SetInteger(int id, int value);
    // Stays set until a transition that needs it fires (which clears it) or ResetTrigger.
    void SetTrigger(int id);
    void ResetTrigger(int id);
    bool GetBool(int id) const;
    float GetFloat(int id) const;
    int GetInteger(int id) const;
    // A trigger still waiting to be used.
    bool IsTriggerSet(int id) const;
    bool HasParameter(int id) const;

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    // True only for a parameter of exactly this name.
    bool HasParameter(std::string_view name) const;

    // Switches to a state at once (left, then entered), at the given normalised time. An unknown
    // name is reported and ignored.
    void Play(std::string_view stateName, float normalizedTime = 0);

    // The state being played: empty before the first update. The renderer poses the clip at
    // ClipTime() seconds.
    const std::string& CurrentStateName() const;
    int CurrentStateHash() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    const std::string& CurrentClipName() const;
    float NormalizedTime() const { return static_cast<float>(normalizedTime); }
    // Completed plays of the clip in the current state.
    int LoopCount() const;
    // Position in the clip, in seconds: wraps while looping, holds the last frame otherwise.
    float ClipTime() const;
    AnimatorStateInfo CurrentStateInfo() const;

    // Scaled time (stands still at time scale 0) or real time.
    UpdateMode updateMode = UpdateMode::Normal;

    // Advances the state machine; the animation system calls this once per frame for every
    // animator that is enabled on an active object. A disabled animator keeps its state and time.
    void Advance(float deltaSeconds);

    // Template fields: "controller" (a resource path such as "animators/Hero") and "updateMode".
    static void Reflect(TypeBuilder<Animator>& type);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimationSystem;
    enum class Notice { Entered, Updated, Left };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    // The slot of a parameter, or -1 (reported once, by name when the caller knows it).
    int Slot(int id, std::string_view name = {}) const;
    void Bind(std::shared_ptr<const AnimatorController> next);
    void ResetValues();  // every parameter at its authored default
    void BuildHooks();
    void ChangeState(int state, double startTime);
    double StateSpeed() const;
    void FireClipEvents(double from, double to);
    void SendToObject(const animation::ClipEvent& event);
    void TryTransitions(double from, double to);
    bool Allows(const animation::Transition& transition, double from, double to) const;
    void Take(const animation::Transition& transition);
    void Notify(Notice notice);

    std::shared_ptr<const AnimatorController> controller;
    const animation::ControllerAsset* asset = nullptr;
    std::vector<Value> values;
    std::vector<std::unique_ptr<StateHook>> hooks;
    std::vector<std::pair<uint32_t, uint32_t>> hookRanges;  // per state: first hook, count
    int current = -1;
    double normalizedTime = 0;
    double checkedUpTo = 0;     // events and exit times up to here have been handled
    uint64_t stateChanges = 0;  // lets an update notice that a hook or event switched state
    int changing = 0;           // inside the left/entered notifications of a switch
    int pendingState = -1;      // a Play asked for during a switch, done right after it
    float pendingTime = 0;
    // A controller replaced from inside a callback stays alive until the next update.
    std::shared_ptr<const AnimatorController> retiredController;
    std::vector<std::unique_ptr<StateHook>> retiredHooks;
    int systemSlot = -1;
};

// Advances every animator that is enabled on an active object, in the frame's Advance phase.
class AnimationSystem final : public EngineSystem {
public:
    // The running engine's animation system, created on first use.
    static AnimationSystem& Get();
    void Advance(float deltaTime, float unscaledDeltaTime) override;
    size_t ActiveCount() const { return animators.size() - freeSlots; }

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    std::vector<Animator*> animators;
    size_t freeSlots = 0;
};

constexpr std::array<std::string_view, 2> QfEnumNames(Animator::UpdateMode*) {
    return {"Normal", "UnscaledTime"};
}

// Makes Animator known to templates, and has content validation check every file under
// assets/animators/, including that its hook types are registered and know their fields.
// Called once by the program at start.
void RegisterAnimationTypes();

template <class T>
T* StateHook::GetComponent() const {
    return animator->GetComponent<T>();
}

}  // namespace qf
