// The engine's physics world as a service, the static queries and settings, and the layer names.
#include "engine/physics/Physics.h"

#include <array>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/internal/World.h"

namespace qf {

// Describes the physics components' authored fields to templates and exposes the physics world to
// the rest of the engine. Calls to the static Physics functions find the running engine's
// PhysicsWorld, which forwards them to the internal world it owns. That lookup goes through a
// remembered engine and world pair, falling back to the engine's services and creating the world
// if there is none. The pair is shared by everything here, so it is set and cleared together.
void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field("center", &Collider::center).Field("isTrigger", &Collider::isTrigger);
}

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& type) {
    // Base brings in the centre and trigger fields, so the sized colliders list just their own.
    type.Base<Collider>().Field("size", &BoxCollider::size);
}

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CharacterController::Reflect(TypeBuilder<CharacterController>& type) {
    // Grounded state, flags and velocity are left out, being results of Move and not settings.
    type.Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& type) {
    // The pending velocities and force are runtime state and are not offered to templates.
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep);
}

// ---- layers ------------------------------------------------------------------------------------

namespace {
// Only one engine runs at a time, so its world is remembered to spare the service lookup.
Engine* cachedEngine = nullptr;
// Meaningful only while cachedEngine matches the engine asked for.
PhysicsWorld* cachedWorld = nullptr;
}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    // Starts empty because a default LayerMask holds every layer. Names on layers 3 and 5 give 8 |
    // 32 = 40; if no name is known, the mask stays empty and matches no layer.
    LayerMask mask = Nothing();
    for (std::string_view n : names) {
        int layer = Layers::NameToLayer(n);
        if (layer < 0)
            PlatformLog::Error("LayerMask: no layer is named '" + std::string(n) + "'");
        else
            mask = mask | Of(layer);
    }
    return mask;
}

// ---- the world service -------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : world(std::make_unique<physics_internal::World>(engine)) {
    // Filling the cache here covers a world constructed by any route, not just through Of.
    cachedEngine = &engine;
    cachedWorld = this;
}

PhysicsWorld::~PhysicsWorld() {
    // Another world may have taken over the cache since, and its entry must survive this one's
    // destruction.
    if (cachedWorld == this) {
        cachedWorld = nullptr;
        cachedEngine = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    // Both halves are tested: the engine must be the one remembered, and its world must still
    // exist.
    if (cachedEngine == &engine && cachedWorld) return *cachedWorld;
    PhysicsWorld* w = engine.GetService<PhysicsWorld>();
    // An existing service is looked for first, so one engine does not end up with two worlds when
    // the cache holds another engine's.
    if (!w) w = &engine.EmplaceService<PhysicsWorld>(engine);
    cachedEngine = &engine;
    cachedWorld = w;
    return *w;
}

void PhysicsWorld::BeginFrame() {
    world->BeginFrame();
}
// Called with the step length in seconds; all simulation work happens in the internal world.
void PhysicsWorld::PhysicsStep(float step) {
    world->Step(step);
}
Vector3 PhysicsWorld::GetGravity() const {
    return world->GetGravity();
}
void PhysicsWorld::SetGravity(Vector3 gravity) {
    world->SetGravity(gravity);
}
void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    world->SetLayerCollision(a, b, collide);
}
bool PhysicsWorld::LayersCollide(int a, int b) const {
    return world->LayersCollide(a, b);
}
void PhysicsWorld::SyncTransforms() {
    world->SyncTransforms();
}

// The hit pointer may be null, which is how the overloads that want just a yes or no call it.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers, RaycastHit* hit) const {
    return world->Raycast(origin, direction, maxDistance, mask, triggers, hit);
}

// Two ways to receive results: a fixed buffer in `results`, or a growing list through `all`. The
// static functions below use one at a time, passing an empty span or a null pointer for the other.
int PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                                std::span<Collider*> results, std::vector<Collider*>* all) const {
    return world->OverlapSphere(center, radius, mask, triggers, results, all);
}

PhysicsWorld::Statistics PhysicsWorld::GetStatistics() const {
    return world->GetStatistics();
}

// ---- statics -----------------------------------------------------------------------------------

namespace {
// Needs a running engine. Since the world is made on demand, gravity or the layer matrix can be
// set before the first collider exists.
PhysicsWorld& Current() {
    return PhysicsWorld::Of(Engine::Current());
}
}  // namespace

Vector3 Physics::GetGravity() {
    return Current().GetGravity();
}
void Physics::SetGravity(Vector3 gravity) {
    Current().SetGravity(gravity);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, mask, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                      QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, mask, triggers, nullptr);
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    // The direction goes in at full length, with the segment's length as the distance limit: from
    // the origin to (3, 0, 4) it passes (3, 0, 4) and 5. Equal end points give a zero direction
    // and a limit of 0.
    return Current().Raycast(start, d, glm::length(d), mask, triggers, &hit);
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask mask, QueryTriggerInteraction triggers) {
    Vector3 d = end - start;
    return Current().Raycast(start, d, glm::length(d), mask, triggers, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> all;
    // The empty span means no fixed buffer; the results are gathered in the vector, which may
    // allocate.
    Current().OverlapSphere(center, radius, mask, triggers, {}, &all);
    return all;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                   QueryTriggerInteraction triggers) {
    // The null list keeps this variant to the caller's buffer, whose size bounds what can be
    // written.
    return Current().OverlapSphere(center, radius, mask, triggers, results, nullptr);
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    // One slot is enough to learn whether anything overlaps; the collider written there is not
    // looked at.
    Collider* one[1];
    return Current().OverlapSphere(center, radius, mask, triggers, one, nullptr) > 0;
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The matrix stores whether layers collide, the opposite of this function's flag, so ignore =
    // true is stored as collide = false. The getter below inverts it back.
    Current().SetLayerCollision(a, b, !ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return !Current().LayersCollide(a, b);
}
void Physics::SyncTransforms() {
    Current().SyncTransforms();
}

}  // namespace qf
