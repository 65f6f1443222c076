// The Recast and Detour side of a NavigationWorld: the baked mesh, its query object, the crowd and
// one slot per enabled agent. Only engine/navigation includes it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/BakedMesh.h"

class dtCrowd;

namespace qf::navigation_internal {

// The state of an enabled agent.
struct AgentSlot {
    NavMeshAgent* agent = nullptr;
    int crowdIndex = -1;  // -1 while not on a mesh
    bool hasDestination = false;
    Vector3 destination{0};
    bool pending = false;
    bool hasPath = false;
    bool arrived = false;
    bool loggedOffMesh = false;
    Vector3 lastWritten{0};  // the transform position the agent last wrote
    mutable uint64_t remainingFrame = ~uint64_t(0);
    mutable float remaining = 0;
};

class Navigator {
public:
    explicit Navigator(Engine& engine);
    ~Navigator();
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    bool Bake(const NavMeshBuildSettings& settings, const std::string& requester);
    void Clear();
    bool IsBaked() const { return baked != nullptr; }
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    void DebugTriangles(std::vector<Vector3>& out) const;
    void Advance(float dt);
    NavigationWorld::Statistics GetStatistics() const;
    const NavMeshBuildSettings& DefaultSettings() const { return defaults; }

    // Agents.
    void AddAgent(NavMeshAgent& agent);
    void RemoveAgent(NavMeshAgent& agent);
    void SettingsChanged(NavMeshAgent& agent);
    bool SetDestination(NavMeshAgent& agent, Vector3 target);
    void SetStopped(NavMeshAgent& agent);
    void ResetPath(NavMeshAgent& agent);
    bool Warp(NavMeshAgent& agent, Vector3 position);
    float RemainingDistance(const AgentSlot& slot) const;
    Vector3 DesiredVelocity(const AgentSlot& slot) const;
    Vector3 Velocity(const AgentSlot& slot) const;

private:
    void Place(AgentSlot& slot, Vector3 position);
    void Unplace(AgentSlot& slot);
    void ApplyParameters(AgentSlot& slot);
    void Halt(AgentSlot& slot);
    bool Project(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned int& ref) const;
    void RequestPath(AgentSlot& slot);
    void WriteTransform(AgentSlot& slot, float dt);
    void DropMesh();
    // The crowd for the baked mesh, with room for crowdCapacity agents.
    bool MakeCrowd();
    // Doubles the crowd's room, moving the agents on it over.
    bool GrowCrowd();

    Engine& engine;
    NavMeshBuildSettings defaults;
    std::unique_ptr<BakedMesh> baked;
    dtCrowd* crowd = nullptr;
    double lastBakeMilliseconds = 0;
    std::vector<std::unique_ptr<AgentSlot>> slots;
    std::vector<std::unique_ptr<AgentSlot>> spareSlots;  // of disabled agents, for the next enable
    mutable std::array<float, size_t{3} * 64> straight{};
    int crowdCapacity = 128;  // doubled whenever an agent finds no room
};

}  // namespace qf::navigation_internal
