// Navigation for scene objects: a navigation mesh baked from the scene's colliders, and path agents
// that walk it, steering around each other.
//
// The mesh is baked from every active, enabled, solid collider without a Rigidbody: those on an
// object carrying NavMeshWalkable (or below one) are ground, every other one is an obstacle cut
// out of the ground, with a margin of the agent radius. The engine bakes when a scene has been
// activated, and again on demand (NavMesh::Bake). Agents live on the mesh: an agent that is not
// on it reports so, stays where it is, and ignores destinations (with one error line naming it).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"

namespace qf {

class Engine;

class GameObject;

namespace navigation_internal {
class Navigator;
class BakedMesh;
struct AgentSlot;
}  // namespace navigation_internal

// How the mesh is baked. Distances in world units, angles in degrees.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;    // ground closer than this to an obstacle or an edge is left out
    float agentHeight = 2;       // ground with less headroom is left out
    float agentMaxClimb = 0.4f;  // steps up to this height are walked over
    float agentMaxSlope = 45;    // steeper ground is not walkable
    float cellSize = 0.2f;       // horizontal resolution of the bake
    float cellHeight = 0.1f;     // vertical resolution
    float minRegionArea = 2;     // islands of ground smaller than this (square units) are dropped
    static void Reflect(TypeBuilder<NavMeshBuildSettings>& type);
};

// Makes the navigation components known to templates, with their fields (engine/content).
void RegisterNavigationTypes();

// The nearest point of the mesh to a query.
struct NavMeshHit {
    Vector3 position{0};
    float distance = 0;
    bool hit = false;
};

// The running engine's navigation mesh.
class NavMesh {
public:
    // Bakes now with the given settings, or with the scene's NavMeshSurface settings (defaults
    // without one). False, with an error line, when nothing walkable is found; the old mesh is
    // dropped either way and every enabled agent is placed again.
    static bool Bake();
    static bool Bake(const NavMeshBuildSettings& settings);
    static void Clear();
    static bool IsBaked();
    // The closest point of the mesh within maxDistance of `position` on every axis.
    static bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance);
    // The corners of the shortest walk on the mesh from `from` to `to` (both projected onto the
    // mesh first), start and end included. True when it reaches `to`; false when no mesh is near
    // either point, or when the mesh does not join them (then `corners` ends as near `to` as the
    // mesh allows, if anywhere). `corners` is emptied first and keeps its capacity.
    static bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners);
    // The baked surface as world-space triangles, three vertices each, for drawing it over the
    // scene. `out` is emptied first and keeps its capacity, so a caller reusing it once a frame
    // allocates nothing after the first; without a mesh it stays empty.
    static void DebugTriangles(std::vector<Vector3>& out);
};

// A navigation mesh baked from one object tree alone, beside the running engine's mesh, which it
// leaves as it is: to ask of a template, before any scene is made of it, whether one of its points
// can be walked to from another. The tree is baked as the engine would bake a scene holding only
// it, at the tree's own poses: the colliders of its active objects, by the rules above.
class TreeNavMesh {
public:
    explicit TreeNavMesh(const GameObject& root, const NavMeshBuildSettings& settings = {});
    ~TreeNavMesh();
    TreeNavMesh(const TreeNavMesh&) = delete;
    TreeNavMesh& operator=(const TreeNavMesh&) = delete;

    bool IsBaked() const { return baked != nullptr; }
    // Why the tree has no mesh ("found nothing to walk on ..."); empty when it has one.
    const std::string& Error() const { return error; }
    // As NavMesh::SamplePosition and NavMesh::CalculatePath, on this mesh.
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;

private:
    std::unique_ptr<navigation_internal::BakedMesh> baked;
    std::string error;
};

// Marks this object's colliders, and those of its descendants, as ground to walk on.
class NavMeshWalkable final : public Component {
    QF_COMPONENT(NavMeshWalkable)
};

// Bake settings kept in a scene: the bake after a scene is activated uses the first active one.
class NavMeshSurface final : public Component {
    QF_COMPONENT(NavMeshSurface)
public:
    NavMeshBuildSettings settings;
    // Bakes the running engine's mesh with these settings.
    bool BuildNavMesh();
    static void Reflect(TypeBuilder<NavMeshSurface>& type);
};

// A path agent. While enabled it walks its path every frame (after the per-frame calls), moving
// its transform and, with rotation updates on, turning it towards where it goes at the angular
// speed. It stops within the stopping distance of its destination. Path operations (destination,
// stopping, resetting, warping) on a disabled agent change nothing; enabling it again starts
// without a path. Settings (speeds, distances, sizes) can be changed at any time.
class NavMeshAgent final : public Component {
    QF_COMPONENT(NavMeshAgent)
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other);  // the authored settings only
    ~NavMeshAgent() override;

    // Top speed in units per second.
    float GetSpeed() const { return speed; }
    void SetSpeed(float unitsPerSecond);
    // Turning speed in degrees per second.
    float GetAngularSpeed() const { return angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond);
    // How fast the agent reaches its speed, in units per second squared.
    float GetAcceleration() const { return acceleration; }
    void SetAcceleration(float value);
    float GetStoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float distance);
    // Size used to keep agents apart.
    float GetRadius() const { return radius; }
    void SetRadius(float r);
    float GetHeight() const { return height; }
    void SetHeight(float h);
    // Height of the transform above the mesh surface.
    float GetBaseOffset() const { return baseOffset; }
    void SetBaseOffset(float offset) { baseOffset = offset; }
    bool UpdatesRotation() const { return updateRotation; }
    void SetUpdateRotation(bool on) { updateRotation = on; }

    // Sends the agent to the point of the mesh nearest `target` (a point below or beside the mesh
    // is projected onto it). False when the agent is disabled, off the mesh or no mesh is near.
    bool SetDestination(Vector3 target);
    // The projected destination, or the agent's position when it has none.
    Vector3 GetDestination() const;
    // A stopped agent halts at once and keeps its path; clearing the flag walks it on.
    bool IsStopped() const { return stopped; }
    void SetStopped(bool value);
    // Drops the path; the agent slows to a halt.
    void ResetPath();
    // Places the agent at the point of the mesh nearest `position`, without a path. False when
    // disabled or when no mesh is near (the agent is then off the mesh).
    bool Warp(Vector3 position);

    // Distance along the path to its end: 0 without a path, infinity while the path is pending.
    float GetRemainingDistance() const;
    // The agent holds a computed path (kept after arrival until replaced, reset or disabled).
    bool HasPath() const;
    // A path has been asked for and is not computed yet.
    bool IsPathPending() const;
    // Where the path steers the agent, and how it actually moves (units per second).
    Vector3 GetDesiredVelocity() const;
    Vector3 GetVelocity() const;
    bool IsOnNavMesh() const;

    static void Reflect(TypeBuilder<NavMeshAgent>& type);
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class navigation_internal::Navigator;
    void SettingsChanged();
    float speed = 3.5f;
    float angularSpeed = 120;
    float acceleration = 8;
    float stoppingDistance = 0;
    float radius = 0.5f;
    float height = 2;
    float baseOffset = 0;
    bool updateRotation = true;
    bool stopped = false;
    navigation_internal::AgentSlot* slot = nullptr;  // never copied
};

// The navigation of one Engine: bakes after scene activation, moves agents in EngineSystem::Advance.
class NavigationWorld final : public EngineSystem {
public:
    explicit NavigationWorld(Engine& engine);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    // The engine's navigation, made on first use.
    static NavigationWorld& Of(Engine& engine);

    int Order() const override { return 10; }
    void Advance(float deltaTime, float unscaledDeltaTime) override;
    void SceneActivated() override;

    // `requester` names who asked, for the error line of a bake that finds no ground.
    bool Bake(const NavMeshBuildSettings& settings, const std::string& requester);
    void Clear();
    bool IsBaked() const;
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    // As NavMesh::DebugTriangles, for this engine's mesh.
    void DebugTriangles(std::vector<Vector3>& out) const;

    struct Statistics {
        int agents = 0;
        int polygons = 0;
        double lastBakeMilliseconds = 0;
    };
    Statistics GetStatistics() const;

    navigation_internal::Navigator& Internal() { return *navigator; }

private:
    std::unique_ptr<navigation_internal::Navigator> navigator;
};

}  // namespace qf
