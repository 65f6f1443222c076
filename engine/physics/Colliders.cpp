// Colliders and the character mover: their lifecycle joins and leaves the engine's physics world.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/World.h"

namespace qf {

namespace {
// Connects collider components to the running engine's physics world. Enabling adds the collider,
// and disabling or destroying removes it if it has a record there. Setters store the new value
// and, while a record exists, ask the world to refresh the shape. The character mover passes its
// displacement to the world and keeps the resulting flags, grounded state and velocity.
physics_internal::World& WorldNow() {
    return PhysicsWorld::Of(Engine::Current()).Internal();
}
}  // namespace

// The record pointer stays null in the copy, which gets its own when enabled. Sharing it would tie
// two components to one entry in the world.
Collider::Collider(const Collider& other) : Component(other), center(other.center), isTrigger(other.isTrigger) {}

Collider::~Collider() = default;

void Collider::OnEnable() {
    WorldNow().AddCollider(*this);
}

void Collider::OnDisable() {
    // Without a record there is nothing to remove, and fetching the world could create one for no
    // purpose.
    if (record) WorldNow().RemoveCollider(*this);
}

void Collider::OnDestroy() {
    if (record) WorldNow().RemoveCollider(*this);
}

void Collider::SetCenter(Vector3 c) {
    center = c;
    ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
    // Setting the same value again skips the refresh.
    if (isTrigger == trigger) return;
    isTrigger = trigger;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record) WorldNow().RefreshCollider(*this);
}

Rigidbody* Collider::GetAttachedRigidbody() const {
    // A record may have no owner, as for a collider that no body moves.
    return record && record->owner ? record->owner->rb : nullptr;
}

bool Collider::IsInWorld() const {
    return record && record->inWorld;
}

Aabb Collider::GetBounds() const {
    // The placement is read only while in the world; otherwise the default box is returned.
    if (!IsInWorld()) return {};
    return Aabb::FromMinMax(record->place.boundsMin, record->place.boundsMax);
}

void BoxCollider::SetSize(Vector3 s) {
    size = s;
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    direction = axis;
    ShapeChanged();
}

void CharacterController::SetRadius(float r) {
    radius = r;
    ShapeChanged();
}

void CharacterController::SetHeight(float h) {
    height = h;
    ShapeChanged();
}

void CharacterController::SetSkinWidth(float w) {
    skinWidth = std::max(0.0f, w);
}

void CharacterController::SetSlopeLimit(float degrees) {
    slopeLimit = degrees;
}

uint32_t CharacterController::Move(Vector3 delta) {
    // A refused move leaves the flags, grounded state and velocity of the previous one in place.
    if (!record || !std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z))
        return CollisionFlags::None;
    Vector3 before = transform->GetPosition();
    lastFlags = WorldNow().MoveCharacter(*this, delta, grounded);
    float dt = Time::DeltaTime();
    // Measured from the distance really covered, not from delta: a move of 0.2 stopped after 0.1
    // in a 0.02 s frame gives 5 units per second. A zero frame time gives zero instead of a
    // division by it.
    velocity = dt > 0 ? (transform->GetPosition() - before) / dt : Vector3(0);
    return lastFlags;
}

}  // namespace qf
