// Physics for scene objects: rigid bodies, box, sphere and capsule colliders, trigger volumes, the
// character mover, named layers with a collision matrix, queries and contact notifications.
//
// Every Engine has its own PhysicsWorld, made on first use. A collider takes part while it is
// enabled on an active object; switching it off, deactivating or destroying its object ends its
// contacts without exit notifications. Contacts are worked out in each physics step (every 0.02 s
// of scaled time) and delivered right after it, to the components of both objects:
//  - a pair where one side is a trigger gets OnTriggerEnter/Stay/Exit(other collider);
//  - a pair of solid colliders gets OnCollisionEnter/Stay/Exit(Collision) when one side is a
//    non-kinematic Rigidbody.
// A pair is only looked at when at least one side moves (a Rigidbody or a CharacterController
// owns it) and the layer matrix lets the two layers meet. Like the rest of the engine's contact
// rules, notifications reach every component of an active object, enabled or not.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Aabb.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"

namespace qf {

class Engine;
class Rigidbody;
class CharacterController;

namespace physics_internal {
class World;
struct ColliderRecord;
struct BodyRecord;
}  // namespace physics_internal

// ---- layer masks -------------------------------------------------------------------------------

// A set of layers, one bit per layer index.
struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }
    static constexpr LayerMask Of(int layer) {
        return (layer >= 0 && layer < Layers::kCount) ? LayerMask(1u << layer) : LayerMask(0u);
    }
    // The mask of the named layers; an unknown name is reported with an error line and skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && (value >> layer) & 1u; }
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }
    constexpr LayerMask operator~() const { return LayerMask(~value); }
    constexpr bool operator==(const LayerMask&) const = default;
};

// Templates write a layer mask as a list of layer names (["Enemy", "Player"]) or as its number.
template <>
struct FieldCodec<LayerMask> {
    static bool Read(const ContentValue& value, LayerMask& out, FieldReader& reader);
};

// Makes the physics components known to templates, with their fields (engine/content).
void RegisterPhysicsTypes();

// ---- values passed around ----------------------------------------------------------------------

// How AddForce changes a body's velocity (m is the mass, dt the physics step).
enum class ForceMode {
    Force,           // applied over the next step: dv = F * dt / m
    Acceleration,    // applied over the next step, ignoring mass: dv = a * dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once, ignoring mass: dv = v
};

// Axes a body may not move along or turn about (world axes). Combine with |.
struct RigidbodyConstraints {
    enum : uint32_t {
        None = 0,
        FreezePositionX = 1u << 1,
        FreezePositionY = 1u << 2,
        FreezePositionZ = 1u << 3,
        FreezeRotationX = 1u << 4,
        FreezeRotationY = 1u << 5,
        FreezeRotationZ = 1u << 6,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,
    };
};

// Whether a query sees trigger volumes.
enum class QueryTriggerInteraction { Collide, Ignore };

// One point where two colliders touch, as seen by the receiving side.
struct ContactPoint {
    Vector3 point{0};
    // Unit normal of the other collider's surface, pointing out of it towards this one: an arrow
    // hitting a wall gets the wall's outward normal.
    Vector3 normal{0};
    float separation = 0;  // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive. Valid only during the call.
struct Collision {
    static constexpr int kMaxContacts = 8;

    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's body, if it has one
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    // This side's velocity minus the other's, taken before the step that made the contact.
    Vector3 relativeVelocity{0};
    // Total impulse the contact applied to this side during the step.
    Vector3 impulse{0};
    int contactCount = 0;  // 0 for an exit
    std::array<ContactPoint, kMaxContacts> contacts{};

    const ContactPoint& GetContact(int i) const { return contacts[static_cast<size_t>(i)]; }
};

// The first thing a ray or line met.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector3 point{0};
    Vector3 normal{0};
    float distance = 0;
};

// ---- colliders ---------------------------------------------------------------------------------

// The base of every collider. Sizes are in the object's local units and scale with its transform.
// Setters take effect at once, keeping the collider's current contacts.
class Collider : public Component {
public:
    Collider() = default;
    Collider(const Collider& other);  // the authored fields only
    ~Collider() override;

    // Offset of the shape from the object's origin, in local units.
    Vector3 GetCenter() const { return center; }
    void SetCenter(Vector3 c);
    // A trigger reports overlaps and blocks nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    // The body that moves this collider: the nearest enabled Rigidbody on this object or an
    // ancestor, or null for a collider that stays where its transform puts it.
    Rigidbody* GetAttachedRigidbody() const;
    // True while the collider takes part in physics (enabled, active, a valid size).
    bool IsInWorld() const;
    // The world box around the shape as last placed (empty when not in the world).
    Aabb GetBounds() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    static void Reflect(TypeBuilder<Collider>& type);

protected:
    // Called by the sized subclasses' setters.
    void ShapeChanged();

private:
    friend class physics_internal::World;
    friend class CharacterController;
    Vector3 center{0};
    bool isTrigger = false;
    physics_internal::ColliderRecord* record = nullptr;  // never copied
};

// A box of `size` (default 1 x 1 x 1) around the centre.
class BoxCollider final : public Collider {
    QF_COMPONENT(BoxCollider)
public:
    Vector3 GetSize() const { return size; }
    // Every component must be above 0; otherwise the collider is left out, with an error line.
    void SetSize(Vector3 s);
    static void Reflect(TypeBuilder<BoxCollider>& type);

private:
    Vector3 size{1};
};

// A sphere of `radius` (default 0.5) around the centre; a non-uniform scale uses its largest axis.
class SphereCollider final : public Collider {
    QF_COMPONENT(SphereCollider)
public:
    float GetRadius() const { return radius; }
    void SetRadius(float r);
    static void Reflect(TypeBuilder<SphereCollider>& type);

private:
    float radius = 0.5f;
};

// A capsule along local axis `direction` (0 = X, 1 = Y, 2 = Z), `height` end to end (caps
// included, default 2) and `radius` (default 0.5).
class CapsuleCollider final : public Collider {
    QF_COMPONENT(CapsuleCollider)
public:
    float GetRadius() const { return radius; }
    void SetRadius(float r);
    float GetHeight() const { return height; }
    void SetHeight(float h);
    int GetDirection() const { return direction; }
    void SetDirection(int axis);
    static void Reflect(TypeBuilder<CapsuleCollider>& type);

private:
    float radius = 0.5f;
    float height = 2;
    int direction = 1;
};

// ---- bodies ------------------------------------------------------------------------------------

// Makes the object's solid colliders (and those of descendants without a body of their own) one
// simulated body. A dynamic body moves its transform after every step; moving the transform from
// code moves the body (a teleport that keeps the velocity). A kinematic body follows its
// transform and pushes dynamic bodies out of the way. A dynamic body needs a mass above 0: with
// 0 or less it is treated as static (following its transform) and an error line names it.
// Deactivating the object forgets its velocity.
class Rigidbody final : public Component {
    QF_COMPONENT(Rigidbody)
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other);  // the authored fields only
    ~Rigidbody() override;

    float GetMass() const { return mass; }
    void SetMass(float kilograms);
    // Slows the body by 1 / (1 + drag * dt) per step.
    float GetDrag() const { return drag; }
    void SetDrag(float value);
    float GetAngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UsesGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetKinematic(bool value);
    uint32_t GetConstraints() const { return constraints; }
    void SetConstraints(uint32_t rigidbodyConstraints);

    // Units per second. Setting it on an inactive body applies when it is next activated.
    Vector3 GetVelocity() const;
    void SetVelocity(Vector3 velocity);
    // Degrees per second about each world axis.
    Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(Vector3 degreesPerSecond);
    // The object's pose as the simulation holds it.
    Vector3 GetPosition() const;
    Quaternion GetRotation() const;
    // Places the object; a kinematic body gets the velocity of the move in the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Only a dynamic body responds; see ForceMode for the effect of each mode. A push given while
    // the object is being switched on, before this body has joined, is applied when it joins.
    // Velocities, forces and torques that are not finite numbers are refused with an error line
    // naming the object.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // The force in the object's own axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    // Torque about world axes; the velocity-change mode takes degrees per second.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // A body that has been nearly still for a while sleeps until something touches or moves it.
    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    static void Reflect(TypeBuilder<Rigidbody>& type);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class physics_internal::World;
    void Changed();
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = RigidbodyConstraints::None;
    Vector3 pendingVelocity{0};
    Vector3 pendingAngularVelocity{0};
    Vector3 pendingForce{0};
    physics_internal::BodyRecord* record = nullptr;  // never copied
};

// ---- the character mover -----------------------------------------------------------------------

// Sides of the capsule that touched something during the last Move. Combine with |.
struct CollisionFlags {
    enum : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
};

// An upright capsule moved only by Move: it slides along what it meets, keeps a skin of
// `skinWidth` from surfaces, never passes through a solid collider and does not climb surfaces
// steeper than the slope limit. Rigid bodies collide with it as with a kinematic body; it touches
// triggers like any moving collider (enter, a stay every physics step, exit). It ignores the
// colliders of its own object and descendants, and is not a trigger.
class CharacterController final : public Collider {
    QF_COMPONENT(CharacterController)
public:
    float GetRadius() const { return radius; }
    void SetRadius(float r);
    // End to end, caps included.
    float GetHeight() const { return height; }
    void SetHeight(float h);
    float GetSkinWidth() const { return skinWidth; }
    void SetSkinWidth(float w);
    // Degrees from level ground; steeper surfaces act as walls.
    float GetSlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float degrees);
    // Moves shorter than this are skipped.
    float GetMinMoveDistance() const { return minMoveDistance; }
    void SetMinMoveDistance(float d) { minMoveDistance = d; }

    // Moves by `delta` (world units) with collide-and-slide: on each contact the rest of the move
    // is projected onto the surfaces met so far, and the move ends when that projection would
    // turn back against `delta` or nothing is left. Returns CollisionFlags of what was touched.
    uint32_t Move(Vector3 delta);
    // Whether the last Move touched ground (a surface within the slope limit) below.
    bool IsGrounded() const { return grounded; }
    uint32_t GetCollisionFlags() const { return lastFlags; }
    // Displacement of the last Move divided by the frame's delta time.
    Vector3 GetVelocity() const { return velocity; }
    static void Reflect(TypeBuilder<CharacterController>& type);

private:
    float radius = 0.5f;
    float height = 2;
    float skinWidth = 0.02f;
    float slopeLimit = 45;
    float minMoveDistance = 0.001f;
    bool grounded = false;
    uint32_t lastFlags = CollisionFlags::None;
    Vector3 velocity{0};
};

// ---- queries and settings ----------------------------------------------------------------------

// Queries and settings of the running engine's physics world. Queries see colliders where the
// last physics step, frame start or SyncTransforms left them; a collider enabled since then is
// included at once. Layers are read live, so moving an object to another layer takes effect at
// the next query. A query that starts inside a collider does not report that collider.
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // Gravity in units per second squared; (0, -9.81, 0) unless changed.
    static Vector3 GetGravity();
    static void SetGravity(Vector3 gravity);

    // The first collider along the ray within maxDistance.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        LayerMask mask = LayerMask::Everything(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The first collider on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask = LayerMask::Everything(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Linecast(Vector3 start, Vector3 end, LayerMask mask = LayerMask::Everything(),
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Every collider overlapping or touching the sphere, in a stable order (the order the colliders
    // entered the world).
    static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // The same into a caller's buffer, without allocating; returns how many were written.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     LayerMask mask = LayerMask::Everything(),
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The collision matrix: by default every layer meets every layer.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Brings the world up to date with transforms moved since the last step.
    static void SyncTransforms();
};

// The physics of one Engine, an engine system stepping in EngineSystem::PhysicsStep.
class PhysicsWorld final : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The engine's world, made on first use.
    static PhysicsWorld& Of(Engine& engine);

    int Order() const override { return -100; }
    void BeginFrame() override;
    void PhysicsStep(float step) override;

    Vector3 GetGravity() const;
    void SetGravity(Vector3 gravity);
    void SetLayerCollision(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    void SyncTransforms();

    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers,
                 RaycastHit* hit) const;
    int OverlapSphere(Vector3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers,
                      std::span<Collider*> results, std::vector<Collider*>* all) const;

    // Figures for benchmarks and diagnostics.
    struct Statistics {
        uint64_t steps = 0;
        int bodies = 0;
        int colliders = 0;
        int touchingPairs = 0;
        // Heap blocks the simulation library has asked for since the program started.
        uint64_t libraryAllocations = 0;
    };
    Statistics GetStatistics() const;

    physics_internal::World& Internal() { return *world; }

private:
    std::unique_ptr<physics_internal::World> world;
};

}  // namespace qf
