// The path agent component: settings, and path operations handed to the engine's navigation.
#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/Navigator.h"

namespace qf {

namespace {
// Looked up on each call, which also creates the navigation service when an agent is the first to
// need it.
navigation_internal::Navigator& NavigatorNow() {
    return NavigationWorld::Of(Engine::Current()).Internal();
}
}  // namespace

// The slot stays null, so the copy is unknown to the navigator until its own OnEnable. The stopped
// flag is carried over with the settings.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other)
    : Component(other),
      speed(other.speed),
      angularSpeed(other.angularSpeed),
      acceleration(other.acceleration),
      stoppingDistance(other.stoppingDistance),
      radius(other.radius),
      height(other.height),
      baseOffset(other.baseOffset),
      updateRotation(other.updateRotation),
      stopped(other.stopped) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    NavigatorNow().AddAgent(*this);
}

void NavMeshAgent::OnDisable() {
    if (slot) NavigatorNow().RemoveAgent(*this);
}

// OnDisable may already have removed the agent; the slot check keeps it from being removed twice.
void NavMeshAgent::OnDestroy() {
    if (slot) NavigatorNow().RemoveAgent(*this);
}

// Without a slot there is nobody to tell: the new value simply waits in its field until the agent
// is enabled.
void NavMeshAgent::SettingsChanged() {
    if (slot) NavigatorNow().SettingsChanged(*this);
}

void NavMeshAgent::SetSpeed(float unitsPerSecond) {
    speed = unitsPerSecond;
    SettingsChanged();
}

void NavMeshAgent::SetAngularSpeed(float degreesPerSecond) {
    angularSpeed = degreesPerSecond;
    SettingsChanged();
}

void NavMeshAgent::SetAcceleration(float value) {
    acceleration = value;
    SettingsChanged();
}

// Unlike the speed and size setters, this one only writes the field and does not notify the
// navigator.
void NavMeshAgent::SetStoppingDistance(float distance) {
    stoppingDistance = distance;
}

void NavMeshAgent::SetRadius(float r) {
    radius = r;
    SettingsChanged();
}

void NavMeshAgent::SetHeight(float h) {
    height = h;
    SettingsChanged();
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    // The slot is tested first, so a disabled agent answers false without touching the navigation
    // service.
    return slot && NavigatorNow().SetDestination(*this, target);
}

Vector3 NavMeshAgent::GetDestination() const {
    return slot && slot->hasDestination ? slot->destination : transform->GetPosition();
}

void NavMeshAgent::SetStopped(bool value) {
    // The flag itself is left alone too, so a disabled agent keeps the stopped state it had.
    if (!slot) return;
    // Set before the call, because the navigator is handed only the agent and not the new value.
    stopped = value;
    NavigatorNow().SetStopped(*this);
}

void NavMeshAgent::ResetPath() {
    if (slot) NavigatorNow().ResetPath(*this);
}

bool NavMeshAgent::Warp(Vector3 position) {
    return slot && NavigatorNow().Warp(*this, position);
}

float NavMeshAgent::GetRemainingDistance() const {
    return slot ? NavigatorNow().RemainingDistance(*slot) : 0;
}
bool NavMeshAgent::HasPath() const {
    return slot && slot->hasPath;
}
bool NavMeshAgent::IsPathPending() const {
    return slot && slot->pending;
}
Vector3 NavMeshAgent::GetDesiredVelocity() const {
    return slot ? NavigatorNow().DesiredVelocity(*slot) : Vector3(0);
}
Vector3 NavMeshAgent::GetVelocity() const {
    return slot ? NavigatorNow().Velocity(*slot) : Vector3(0);
}
// Having a slot is not enough: an enabled agent that found no place on the mesh has a negative
// crowd index.
bool NavMeshAgent::IsOnNavMesh() const {
    return slot && slot->crowdIndex >= 0;
}

}  // namespace qf
