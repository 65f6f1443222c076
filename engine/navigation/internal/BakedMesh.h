// A navigation mesh baked by Recast from collider boxes, with the Detour queries on it: what the
// engine's navigation and the bake of a lone object tree share. Only engine/navigation includes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/navigation/Navigation.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace qf {
class Collider;
}

namespace qf::navigation_internal {

class BakedMesh {
public:
    // A collider whose box goes into the bake: its top is ground when walkable, and every other
    // box is an obstacle cut out of the ground.
    struct Source {
        const Collider* collider;
        bool walkable;
    };
    // The mesh of these boxes, or null with `why` finishing the sentence "the bake ... ".
    static std::unique_ptr<BakedMesh> Bake(const std::vector<Source>& sources, const NavMeshBuildSettings& settings,
                                           std::string& why);
    ~BakedMesh();
    BakedMesh(const BakedMesh&) = delete;
    BakedMesh& operator=(const BakedMesh&) = delete;

    dtNavMesh& Mesh() const { return *mesh; }
    dtNavMeshQuery& Query() const { return *query; }
    int Polygons() const { return polygons; }

    // The nearest mesh point within halfExtents of `point` on each axis, and its polygon.
    bool Project(Vector3 point, Vector3 halfExtents, Vector3& onMesh, unsigned int& ref) const;
    // As NavMesh::SamplePosition and NavMesh::CalculatePath, on this mesh.
    bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const;
    bool CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const;
    void DebugTriangles(std::vector<Vector3>& out) const;

private:
    BakedMesh() = default;
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    int polygons = 0;
};

// Whether a collider's object or one of its parents carries NavMeshWalkable.
bool IsWalkable(const GameObject& o);

}  // namespace qf::navigation_internal
