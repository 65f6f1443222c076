// Rigid bodies: authored settings, velocities and forces, applied to the body in the engine's
// physics world.
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/World.h"

namespace qf {

using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {
// Carries a component's settings, velocities and pushes over to its Bullet body, and reads the
// body's state back. Calls reach the body through record, which is null while the component is not
// in the world: OnEnable asks the world to add the body, OnDisable and OnDestroy to remove it.
// Without a body, velocities and some forces are kept in the pending fields. With one, velocity
// and push calls act on dynamic bodies only and wake them. Angular velocity is in degrees per
// second here and in radians in Bullet.
physics_internal::World& WorldNow() {
    return PhysicsWorld::Of(Engine::Current()).Internal();
}

// A push that is not a finite number would make the body's pose NaN for good (and with it every
// contact it takes part in): it is refused with a line naming the object.
bool Refused(const Rigidbody& body, const char* what, Vector3 v) {
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) return false;
    PlatformLog::Error("rigid body of \"" + body.gameObject->name + "\": " + what + " (" + std::to_string(v.x) + ", " +
                       std::to_string(v.y) + ", " + std::to_string(v.z) + ") refused: not a finite number");
    return true;
}
}  // namespace

// Copies the authored settings alone. record and the pending values are left out, so a copy does
// not share the original's body or inherit its waiting pushes.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic),
      constraints(other.constraints) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() {
    WorldNow().AddBody(*this);
}

// Clears the pending values so that motion stored earlier does not come back when the component is
// enabled again.
void Rigidbody::OnDisable() {
    if (record) WorldNow().RemoveBody(*this);
    pendingVelocity = Vector3(0);
    pendingAngularVelocity = Vector3(0);
    pendingForce = Vector3(0);
}

void Rigidbody::OnDestroy() {
    if (record) WorldNow().RemoveBody(*this);
}

// Setters write their field before calling this, because the refresh is handed the component
// itself. Without a record the new value just stays in the field.
void Rigidbody::Changed() {
    if (record) WorldNow().RefreshBody(*this);
}

void Rigidbody::SetMass(float kilograms) {
    mass = kilograms;
    Changed();
}

void Rigidbody::SetDrag(float value) {
    drag = value;
    Changed();
}

void Rigidbody::SetAngularDrag(float value) {
    angularDrag = value;
    Changed();
}

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    Changed();
}

void Rigidbody::SetKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    Changed();
}

void Rigidbody::SetConstraints(uint32_t value) {
    constraints = value;
    Changed();
}

Vector3 Rigidbody::GetVelocity() const {
    if (btRigidBody* b = record ? record->body.get() : nullptr) return FromBt(b->getLinearVelocity());
    return pendingVelocity;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (Refused(*this, "velocity", v)) return;
    btRigidBody* b = record ? record->body.get() : nullptr;
    if (!b) {
        pendingVelocity = v;
        return;
    }
    if (!record->dynamic) return;
    // The linear factor is 0 on a locked axis: with (1, 0, 1), a velocity of (2, 5, 1) becomes (2,
    // 0, 1). Bullet does not move a sleeping body, hence the wake-up.
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    b->activate(true);
}

Vector3 Rigidbody::GetAngularVelocity() const {
    if (btRigidBody* b = record ? record->body.get() : nullptr) return glm::degrees(FromBt(b->getAngularVelocity()));
    return pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vector3 degreesPerSecond) {
    if (Refused(*this, "angular velocity", degreesPerSecond)) return;
    btRigidBody* b = record ? record->body.get() : nullptr;
    if (!b) {
        pendingAngularVelocity = degreesPerSecond;
        return;
    }
    if (!record->dynamic) return;
    b->setAngularVelocity(ToBt(glm::radians(degreesPerSecond)) * b->getAngularFactor());
    b->activate(true);
}

Vector3 Rigidbody::GetPosition() const {
    return transform->GetPosition();
}
Quaternion Rigidbody::GetRotation() const {
    return transform->GetRotation();
}

// Sets the transform, which GetPosition reads, before asking the world to sync the body, so the
// sync sees the new pose. Without a record only the transform moves.
void Rigidbody::MovePosition(Vector3 position) {
    transform->SetPosition(position);
    if (record) WorldNow().SyncBodyNow(*this);
}

void Rigidbody::MoveRotation(Quaternion rotation) {
    transform->SetRotation(rotation);
    if (record) WorldNow().SyncBodyNow(*this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (Refused(*this, "force", force)) return;
    btRigidBody* b = record ? record->body.get() : nullptr;
    // A push is kept only for a non-kinematic body on an enabled, active object; in other cases
    // without a body it is dropped.
    if (!b && !record && !isKinematic && IsEnabled() && gameObject->ActiveInHierarchy()) {
        // The object is being switched on and this body has not joined yet (a component before it
        // pushes it when enabled): the push waits for it.
        switch (mode) {
            case ForceMode::Force:
                pendingForce += force;
                break;
            case ForceMode::Acceleration:
                pendingForce += force * mass;
                break;
            case ForceMode::Impulse:
                // An impulse of 10 on mass 4 adds 2.5 to the waiting velocity. A mass of zero or
                // less adds nothing, which avoids dividing by zero.
                pendingVelocity += mass > 0 ? force / mass : Vector3(0);
                break;
            case ForceMode::VelocityChange:
                pendingVelocity += force;
                break;
        }
        return;
    }
    if (!b || !record->dynamic) return;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides force by mass, so multiplying here makes the resulting acceleration
            // independent of it.
            b->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f * b->getLinearFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
    AddForce(transform->TransformDirection(force), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (Refused(*this, "torque", torque)) return;
    btRigidBody* b = record ? record->body.get() : nullptr;
    // Unlike a push in AddForce, torque is not stored for later: without a dynamic body it has no
    // effect.
    if (!b || !record->dynamic) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            // Adds one fixed step's worth of speed directly, bypassing inertia: 10 with a 0.02
            // second step adds 0.2.
            b->setAngularVelocity(b->getAngularVelocity() + t * Time::FixedDeltaTime() * b->getAngularFactor());
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->setAngularVelocity(b->getAngularVelocity() + ToBt(glm::radians(torque)) * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = record ? record->body.get() : nullptr;
    return b && record->dynamic && !b->isActive();
}

void Rigidbody::Sleep() {
    btRigidBody* b = record ? record->body.get() : nullptr;
    if (!b || !record->dynamic) return;
    // Velocities are zeroed so a later wake-up does not resume the old motion.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* b = record ? record->body.get() : nullptr;
    if (b && record->dynamic) b->activate(true);
}

}  // namespace qf
