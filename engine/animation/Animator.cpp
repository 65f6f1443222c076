// The animator: parameter values, the playing state and its time, hooks, clip events and
// transitions of one object.
#include "engine/animation/Animator.h"

#include <cmath>
#include <map>
#include <mutex>

#include "engine/animation/internal/ControllerAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace qf {

using animation::ConditionMode;
using animation::ParameterType;

namespace {

// Ids from StringToHash and the overloads that take a name must agree, so both use this function.
// The cast to an unsigned byte keeps the result the same whether char is signed or not. The final
// cast can make an id negative, so the sign of an id says nothing about its validity.
constexpr int FnvHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

// Names behind ids handed out by StringToHash, so a report about an id can name the parameter.
std::mutex namesMutex;
// Built on first use, so that StringToHash can be called from static initialisers in other files.
// Callers hold namesMutex.
std::map<int, std::string>& KnownNames() {
    static std::map<int, std::string> names;
    return names;
}

// Prefers the name the caller gave, then one recorded by StringToHash, and otherwise shows the id
// itself, such as "#42".
std::string NameOf(int id, std::string_view given) {
    if (!given.empty()) return std::string(given);
    std::lock_guard lock(namesMutex);
    auto it = KnownNames().find(id);
    return it != KnownNames().end() ? it->second : "#" + std::to_string(id);
}

// Lets the name getters return a reference even when no state is playing.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

// ---- parameters -------------------------------------------------------------------------------

int Animator::StringToHash(std::string_view name) {
    int id = FnvHash(name);
    std::lock_guard lock(namesMutex);
    // If two names share a hash, the first one recorded stays.
    KnownNames().try_emplace(id, name);
    return id;
}

// Parameter values are carried over, but the playing state, the hooks and the slot in the
// animation system are not. Hooks are built anew because each points back to its own animator, and
// a copied slot would make the system's Add take this animator for one already listed.
Animator::Animator(const Animator& other)
    : Component(other),
      updateMode(other.updateMode),
      controller(other.controller),
      asset(other.asset),
      values(other.values) {
    // A template's controller is set as a field and never bound there: the copy binds it now,
    // so its parameters exist before any created call (its own or another component's) runs.
    if (controller && asset != &controller->Asset()) {
        // The values copied above belong to another controller's parameters, or to none, so they
        // are replaced by this one's defaults.
        asset = &controller->Asset();
        ResetValues();
    }
    BuildHooks();
}

// Keeps values parallel to the asset's parameter list, so that one slot number indexes both. A
// trigger starts unset even if the asset gives it a true default.
void Animator::ResetValues() {
    values.clear();
    if (!asset) return;
    values.resize(asset->parameters.size());
    for (size_t i = 0; i < values.size(); ++i) {
        const auto& p = asset->parameters[i];
        values[i] = {p.defaultFloat, p.defaultInt, p.type == ParameterType::Bool && p.defaultBool};
    }
}

Animator::~Animator() = default;

// Maps an id to its index in values, or -1 when there is no controller or no such parameter. The
// setters and getters below go through it, so an unknown parameter is ignored on writing and reads
// as false or zero.
int Animator::Slot(int id, std::string_view name) const {
    if (!asset) return -1;
    int slot = asset->FindParameter(id);
    if (slot >= 0) return slot;
    for (int reported : asset->reportedParameters)
        if (reported == id) return -1;
    // The list of reported ids lives in the asset, so a crowd of animators sharing a controller
    // logs an unknown id once and not once per animator and frame.
    asset->reportedParameters.push_back(id);
    PlatformLog::Warning("Animator on '" + (gameObject ? gameObject->name : std::string("?")) + "': controller '" +
                         asset->name + "' (" + asset->source + ") has no parameter '" + NameOf(id, name) + "'");
    return -1;
}

void Animator::SetBool(int id, bool value) {
    if (int s = Slot(id); s >= 0) values[s].b = value;
}
// Writes the float part of the value alone. If the parameter is an integer, conditions go on
// reading the integer part.
void Animator::SetFloat(int id, float value) {
    if (int s = Slot(id); s >= 0) values[s].f = value;
}
void Animator::SetInteger(int id, int value) {
    if (int s = Slot(id); s >= 0) values[s].i = value;
}
// The trigger stays set until a transition that needed it is taken or ResetTrigger is called, so
// it can wait across frames.
void Animator::SetTrigger(int id) {
    if (int s = Slot(id); s >= 0) values[s].b = true;
}
void Animator::ResetTrigger(int id) {
    if (int s = Slot(id); s >= 0) values[s].b = false;
}
bool Animator::GetBool(int id) const {
    int s = Slot(id);
    return s >= 0 && values[s].b;
}
float Animator::GetFloat(int id) const {
    int s = Slot(id);
    return s >= 0 ? values[s].f : 0.0f;
}
int Animator::GetInteger(int id) const {
    int s = Slot(id);
    return s >= 0 ? values[s].i : 0;
}
bool Animator::IsTriggerSet(int id) const {
    int s = Slot(id);
    return s >= 0 && asset->parameters[s].type == ParameterType::Trigger && values[s].b;
}
// Asks the asset directly instead of using Slot, so that probing for an optional parameter logs
// nothing.
bool Animator::HasParameter(int id) const {
    return asset && asset->FindParameter(id) >= 0;
}

// The overloads that take a name hash it on each call and pass it on, so a warning can show it
// even if StringToHash never saw it.
void Animator::SetBool(std::string_view name, bool value) {
    if (int s = Slot(FnvHash(name), name); s >= 0) values[s].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int s = Slot(FnvHash(name), name); s >= 0) values[s].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int s = Slot(FnvHash(name), name); s >= 0) values[s].i = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (int s = Slot(FnvHash(name), name); s >= 0) values[s].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int s = Slot(FnvHash(name), name); s >= 0) values[s].b = false;
}
bool Animator::GetBool(std::string_view name) const {
    int s = Slot(FnvHash(name), name);
    return s >= 0 && values[s].b;
}
float Animator::GetFloat(std::string_view name) const {
    int s = Slot(FnvHash(name), name);
    return s >= 0 ? values[s].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int s = Slot(FnvHash(name), name);
    return s >= 0 ? values[s].i : 0;
}
bool Animator::HasParameter(std::string_view name) const {
    if (!asset) return false;
    int s = asset->FindParameter(FnvHash(name));
    // Compares the name too, so another parameter with the same hash does not count as a match.
    return s >= 0 && asset->parameters[s].name == name;
}

// ---- controller and hooks ---------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> next) {
    Bind(std::move(next));
}

// Replaces the controller and everything that depends on it. The old state's hooks get no exit
// call; the next Advance enters the new default state.
void Animator::Bind(std::shared_ptr<const AnimatorController> next) {
    // A hook may swap the controller while it is being called; it must outlive that call.
    retiredController = std::move(controller);
    for (auto& h : hooks) retiredHooks.push_back(std::move(h));
    hooks.clear();
    controller = std::move(next);
    asset = controller ? &controller->Asset() : nullptr;
    ResetValues();
    current = -1;
    normalizedTime = checkedUpTo = 0;
    // A state queued by Play is an index into the old asset and would mean something else in the
    // new one.
    pendingState = -1;
    // Tells a Notify, FireClipEvents or Advance further up the stack that its state is gone and it
    // must stop.
    ++stateChanges;
    BuildHooks();
}

// Hooks of all states lie in one list, and hookRanges holds a start and a count for each state.
// States with 2, 0 and 1 hooks give (0, 2), (2, 0) and (2, 1).
void Animator::BuildHooks() {
    hooks.clear();
    hookRanges.clear();
    if (!asset) return;
    static const std::string unnamed = "?";
    for (const auto& state : asset->states) {
        // Added even for a state without hooks, because Notify indexes the ranges by state number.
        hookRanges.emplace_back(static_cast<uint32_t>(hooks.size()), 0u);
        for (const auto& attachment : state.hooks) {
            std::unique_ptr<StateHook> hook = StateHooks::Create(attachment.type);
            if (!hook) {
                PlatformLog::Error("Animator controller '" + asset->name + "' (" + asset->source + "): state '" +
                                   state.name + "' uses hook type '" + attachment.type +
                                   "', which no code has registered");
                // The count grows only for hooks that were created, so a skipped one leaves no gap
                // in the range. A bad field, by contrast, is logged and the hook still runs.
                continue;
            }
            for (const auto& [field, value] : attachment.fields)
                if (!hook->SetField(field, value))
                    PlatformLog::Error("Animator controller '" + asset->name + "' (" + asset->source + "): state '" +
                                       state.name + "', hook '" + attachment.type + "': field '" + field +
                                       "' is unknown or has the wrong kind");
            hook->animator = this;
            hook->stateName = &state.name;
            hooks.push_back(std::move(hook));
            hookRanges.back().second++;
        }
    }
}

// ---- state ------------------------------------------------------------------------------------

const std::string& Animator::CurrentStateName() const {
    // A current state implies a bound asset, because Bind sets current back to -1.
    return current >= 0 ? asset->states[current].name : Empty();
}

int Animator::CurrentStateHash() const {
    return current >= 0 ? asset->states[current].nameHash : 0;
}

const std::string& Animator::CurrentClipName() const {
    return current >= 0 ? asset->states[current].clip : Empty();
}

// Time keeps growing past 1 in states that do not loop as well, so they count too: 2.7 gives 2.
int Animator::LoopCount() const {
    return current >= 0 ? static_cast<int>(std::floor(std::max(0.0, normalizedTime))) : 0;
}

// For a clip of 2 s at normalized time 2.25, a looping state gives 0.5 s and one that does not
// loop holds at 2 s. A negative start time reads as 0.
float Animator::ClipTime() const {
    if (current < 0) return 0;
    const auto& state = asset->states[current];
    double t = std::max(0.0, normalizedTime);
    double position = state.loop ? t - std::floor(t) : std::min(t, 1.0);
    return static_cast<float>(position * state.length);
}

AnimatorStateInfo Animator::CurrentStateInfo() const {
    if (current < 0) return {};
    const auto& state = asset->states[current];
    return {state.name,   state.nameHash, static_cast<float>(normalizedTime),
            state.length, state.loop,     static_cast<float>(StateSpeed())};
}

// Needs a current state. The parameter multiplies the state's own speed: 1.5 with a parameter of 2
// plays at 3.
double Animator::StateSpeed() const {
    const auto& state = asset->states[current];
    double speed = state.speed;
    if (state.speedParameter >= 0) speed *= values[state.speedParameter].f;
    // Clips do not play backwards: a negative speed holds the pose.
    return std::max(0.0, speed);
}

void Animator::Play(std::string_view stateName, float startTime) {
    if (!asset) return;
    int state = asset->FindState(stateName);
    if (state < 0) {
        PlatformLog::Warning("Animator controller '" + asset->name + "' has no state '" + std::string(stateName) +
                             "' to play");
        return;
    }
    if (changing > 0) {
        // A call from an enter or exit hook is queued, so that the change in progress can finish
        // first. With several calls the last one wins.
        pendingState = state;
        pendingTime = startTime;
        return;
    }
    ChangeState(state, startTime);
}

// Exit hooks run while current is still the old state, and enter hooks run once the new state, its
// time and the change count are in place. A Play made in an exit hook does not cancel this change:
// the state is entered first, then left for the queued one.
void Animator::ChangeState(int state, double startTime) {
    ++changing;
    if (current >= 0) Notify(Notice::Left);
    current = state;
    normalizedTime = startTime;
    // Events and exit times at the very start of the state count as crossed by the first update.
    checkedUpTo = startTime - 1e-9;
    ++stateChanges;
    Notify(Notice::Entered);
    --changing;
    if (changing == 0 && pendingState >= 0) {
        int next = pendingState;
        // Cleared before the call, or the nested change would find the same request and run it
        // again.
        pendingState = -1;
        ChangeState(next, pendingTime);
    }
}

// Calls the current state's hooks in the asset's order, all with the same snapshot of the state's
// info.
void Animator::Notify(Notice notice) {
    if (current < 0 || current >= static_cast<int>(hookRanges.size())) return;
    auto [first, count] = hookRanges[current];
    AnimatorStateInfo info = CurrentStateInfo();
    // A Play queued during enter or exit hooks does not raise the count, so the remaining hooks
    // still hear of that change. One made in an update hook switches at once and ends the round.
    uint64_t changes = stateChanges;
    for (uint32_t i = first; i < first + count && i < hooks.size(); ++i) {
        StateHook& hook = *hooks[i];
        switch (notice) {
            case Notice::Entered:
                hook.OnStateEnter(*this, info);
                break;
            case Notice::Updated:
                hook.OnStateUpdate(*this, info);
                break;
            case Notice::Left:
                hook.OnStateExit(*this, info);
                break;
        }
        // A hook that switched the state (or the controller) ends this round of notifications.
        if (stateChanges != changes) return;
    }
}

// ---- the update -------------------------------------------------------------------------------

void Animator::Advance(float deltaSeconds) {
    // Hooks and controllers replaced earlier are freed here, at the start of an update, when no
    // enter or exit hook is still running.
    if (changing == 0) {
        retiredHooks.clear();
        retiredController.reset();
    }
    if (!asset) return;
    // Entering the first state moves nothing, so it happens even while the game is paused; the
    // renderer then has a pose for an object made during a pause.
    if (current < 0) ChangeState(asset->defaultState, 0);
    // Written as a negation so that a NaN step is refused along with zero and negative ones. The
    // state is tested again because an enter hook may have swapped the controller.
    if (current < 0 || !(deltaSeconds > 0)) return;
    uint64_t changes = stateChanges;
    const auto& state = asset->states[current];
    // Time is counted in clip lengths: 0.5 s at speed 2 in a clip of 4 s adds 0.25.
    normalizedTime += deltaSeconds * StateSpeed() / state.length;
    double from = checkedUpTo, to = normalizedTime;
    // Stored before anything is called out to, so that a state change made there can set its own
    // value without being overwritten.
    checkedUpTo = to;
    // Events come first, then update hooks, then transitions. Each step may change the state, and
    // from and to describe the old one, so the rest of the update is dropped when that happens.
    FireClipEvents(from, to);
    if (stateChanges != changes) return;
    Notify(Notice::Updated);
    if (stateChanges != changes) return;
    TryTransitions(from, to);
}

// Fires events in the span after from, up to and including to, so adjoining frames neither repeat
// nor miss one. An event at 0.5 s in a looping 2 s clip lies at 0.25, 1.25 and so on; a step from
// 0.9 to 1.3 fires the second. A long step over several loops fires it once per loop.
void Animator::FireClipEvents(double from, double to) {
    const auto& state = asset->states[current];
    if (state.events.empty() || to <= from) return;
    uint64_t changes = stateChanges;
    int firstLoop = std::max(0, static_cast<int>(std::floor(from)));
    // Without looping, events belong to the first pass alone, though time goes on past 1.
    int lastLoop = state.loop ? static_cast<int>(std::floor(to)) : 0;
    for (int loop = firstLoop; loop <= lastLoop; ++loop) {
        for (const auto& event : state.events) {
            double at = loop + event.time / state.length;
            if (at <= from || at > to) continue;
            SendToObject(event);
            // A receiver may have replaced the state or the controller, and the remaining events
            // belong to the old one.
            if (stateChanges != changes || !asset) return;
        }
    }
}

void Animator::SendToObject(const animation::ClipEvent& event) {
    if (!gameObject) return;
    bool received = false;
    const auto& components = gameObject->Components();
    // Index by index: a receiver may add components while it runs.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        // The search does not stop at the first match: each component whose type has the method
        // receives the event.
        if (const MethodCall* call = Methods::Find(c->TypeName(), event.method)) {
            (*call)(*c, event.argument);
            received = true;
        }
    }
    if (received || !asset) return;
    for (const auto* reported : asset->reportedEvents)
        if (reported == &event) return;
    // Events are told apart by address, so each one is reported once per controller.
    asset->reportedEvents.push_back(&event);
    PlatformLog::Warning("Animation event '" + event.method + "' of controller '" + asset->name +
                         "' reached no component of '" + gameObject->name + "' with that method");
}

// Order is priority: transitions from any state come before the current state's own, and the first
// one allowed in each list is taken.
void Animator::TryTransitions(double from, double to) {
    for (const auto& t : asset->anyStateTransitions) {
        // Without this, a transition whose condition stays true would restart its own destination
        // on each update.
        if (t.destination == current && !t.canTransitionToSelf) continue;
        if (Allows(t, from, to)) return Take(t);
    }
    for (const auto& t : asset->states[current].transitions)
        if (Allows(t, from, to)) return Take(t);
}

bool Animator::Allows(const animation::Transition& t, double from, double to) const {
    if (t.hasExitTime) {
        double exit = t.exitTime;
        if (exit < 1) {
            // The latest loop whose exit point has been reached must have reached it just now.
            double n = std::floor(to - exit);
            // With an exit time of 0.75, a step from 1.7 to 1.8 gives n = 1 and the point 1.75,
            // which was just crossed. From 1.8 to 1.9 the same point is already behind, so the
            // transition waits for 2.75.
            if (n < 0 || exit + n <= from) return false;
        } else if (exit <= from || exit > to) {
            // An exit time of 1 or more is a single point and does not recur with the loops.
            return false;
        }
    }
    // All conditions must hold. With no conditions the exit time alone decides.
    for (const auto& c : t.conditions) {
        const Value& v = values[c.parameter];
        bool holds = false;
        switch (c.mode) {
            case ConditionMode::True:
                holds = v.b;
                break;
            case ConditionMode::False:
                holds = !v.b;
                break;
            case ConditionMode::TriggerSet:
                // Reading leaves the trigger set, since another condition may still refuse the
                // transition; Take clears it.
                holds = v.b;
                break;
            case ConditionMode::Greater:
                // An integer is compared with the threshold unrounded, so 3 is greater than 2.5.
                holds =
                    asset->parameters[c.parameter].type == ParameterType::Float ? v.f > c.threshold : v.i > c.threshold;
                break;
            case ConditionMode::Less:
                holds =
                    asset->parameters[c.parameter].type == ParameterType::Float ? v.f < c.threshold : v.i < c.threshold;
                break;
            case ConditionMode::Equals:
                // Equality looks at the integer part, and the cast drops the threshold's fraction:
                // 2.9 compares as 2.
                holds = v.i == static_cast<int>(c.threshold);
                break;
            case ConditionMode::NotEqual:
                holds = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!holds) return false;
    }
    return true;
}

void Animator::Take(const animation::Transition& t) {
    // The transition uses up the triggers it needed, before any hook can set them again.
    for (const auto& c : t.conditions)
        if (c.mode == ConditionMode::TriggerSet) values[c.parameter].b = false;
    // The offset is in clip lengths, like any start time here, so 0.5 enters the new state halfway
    // through.
    ChangeState(t.destination, t.offset);
}

// ---- registration -----------------------------------------------------------------------------

void Animator::OnEnable() {
    // A controller written as a field on a live animator is bound here at the latest.
    if (controller && asset != &controller->Asset()) Bind(std::shared_ptr(controller));
    // The system keeps a plain pointer and ignores a second Add, so enabling twice is harmless,
    // but the animator must be removed before it dies.
    AnimationSystem::Get().Add(*this);
}

// The engine may already be gone during shutdown, and GetSystem is used instead of
// AnimationSystem::Get so that removal never creates the system.
void Animator::OnDisable() {
    if (Engine::Exists())
        if (auto* system = Engine::Current().GetSystem<AnimationSystem>()) system->Remove(*this);
}

void Animator::OnDestroy() {
    // Covers destruction without a disable before it; after one, Remove sees the empty slot and
    // does nothing.
    OnDisable();
}

}  // namespace qf
