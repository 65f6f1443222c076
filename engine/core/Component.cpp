// Component operations that go through the engine: enabling, routines, delayed calls.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Methods.h"

namespace qf {

namespace {
// Bits of Component::dispatchMask: the per-step, per-frame and after-frame lists.
constexpr uint8_t kFixedBit = 1, kUpdateBit = 2, kLateBit = 4;
}  // namespace

// The defaults take the component out of their dispatch list after the first call.
void Component::FixedUpdate() {
    // Engine::Dispatch reads this bit right after the call and empties the list slot when it is
    // gone. An override that calls this default is therefore also dropped after one call.
    dispatchMask &= ~kFixedBit;
}
void Component::Update() {
    dispatchMask &= ~kUpdateBit;
}
void Component::LateUpdate() {
    dispatchMask &= ~kLateBit;
}

namespace {
// The shift must match Component::Answers: CollisionEnter is 3, so its bit is 8. Six calls fit in
// the eight-bit mask.
uint8_t Bit(Component::ContactCall call) {
    return static_cast<uint8_t>(1u << static_cast<int>(call));
}
}  // namespace
// An override that also calls this default marks itself as not answering.
void Component::OnTriggerEnter(Collider&) {
    unansweredContacts |= Bit(ContactCall::TriggerEnter);
}
void Component::OnTriggerStay(Collider&) {
    unansweredContacts |= Bit(ContactCall::TriggerStay);
}
void Component::OnTriggerExit(Collider&) {
    unansweredContacts |= Bit(ContactCall::TriggerExit);
}
void Component::OnCollisionEnter(const Collision&) {
    unansweredContacts |= Bit(ContactCall::CollisionEnter);
}
void Component::OnCollisionStay(const Collision&) {
    unansweredContacts |= Bit(ContactCall::CollisionStay);
}
void Component::OnCollisionExit(const Collision&) {
    unansweredContacts |= Bit(ContactCall::CollisionExit);
}

// Before the component is on an object only the flag changes; the engine reads it when the object
// activates.
void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    if (gameObject && !destroyed) Engine::Current().OnComponentEnabledChanged(*this, value);
}

// An enabled component on an inactive object gives false here, since the engine sets the flag only
// when both conditions hold.
bool Component::IsActiveAndEnabled() const {
    return live;
}

// Only the object's activity is checked, so a disabled component on an active object can still
// start routines. A refusal returns an empty handle.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->ActiveInHierarchy()) {
        PlatformLog::Warning("routine not started: " + Name() + " is inactive");
        return {};
    }
    return Engine::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Current().Routines().Stop(handle);
}
void Component::StopAllRoutines() {
    Engine::Current().Routines().StopAll(*this);
}

// A negative delay counts as zero, and even then the call waits for a later frame.
void Component::Invoke(std::string name, float delaySeconds, std::function<void()> call) {
    Engine::Current().ScheduleCall(*this, std::move(name), delaySeconds, std::move(call));
}

// The lookup happens now, not when the call is due, so an unknown name is reported at once and
// nothing is scheduled.
void Component::Invoke(std::string_view method, float delaySeconds) {
    const MethodCall* call = Methods::Find(TypeName(), method);
    if (!call) {
        PlatformLog::Error(std::string(TypeName()) + " has no method " + std::string(method) + " to call by name");
        return;
    }
    // Two pointers fit the call's own storage, so scheduling by name takes no heap memory; the
    // method table keeps every entry where it was registered.
    Engine::Current().ScheduleCall(*this, std::string(method), delaySeconds,
                                   [this, call] { (*call)(*this, MethodArg{}); });
}

// Entries are only marked here and leave the list when the engine next runs its delayed calls.
void Component::CancelInvoke(std::string_view name) {
    Engine::Current().CancelCalls(*this, name);
}
void Component::CancelInvoke() {
    Engine::Current().CancelCalls(*this);
}
bool Component::IsInvoking(std::string_view name) const {
    return Engine::Current().HasCall(*this, name);
}
bool Component::IsInvoking() const {
    return Engine::Current().HasCall(*this);
}

// The shared empty string gives a component without an object something lasting to return by
// reference.
const std::string& Component::Name() const {
    static const std::string none;
    return gameObject ? gameObject->name : none;
}
std::string_view Component::Tag() const {
    return gameObject ? std::string_view(gameObject->tag) : "";
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject && gameObject->tag == tag;
}

}  // namespace qf
