// The navigation mesh of one object tree, baked apart from the engine's.
#include "engine/core/GameObject.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/internal/BakedMesh.h"
#include "engine/physics/Physics.h"

namespace qf {

namespace {

using navigation_internal::BakedMesh;

// The colliders of the tree's active objects that the engine's bake would take, were the tree a
// scene: solid, enabled, not moved by a Rigidbody of their own object or a parent's.
void CollectSolid(const GameObject& object, bool underBody, std::vector<BakedMesh::Source>& out) {
    if (!object.ActiveSelf()) return;
    underBody = underBody || object.GetComponent<Rigidbody>();
    if (!underBody)
        for (const Collider* c : object.GetComponents<Collider>())
            if (c->IsEnabled() && !c->IsTrigger() && !dynamic_cast<const CharacterController*>(c))
                out.push_back({c, navigation_internal::IsWalkable(object)});
    for (const Transform* child : object.transform->Children()) CollectSolid(*child->gameObject, underBody, out);
}

}  // namespace

TreeNavMesh::TreeNavMesh(const GameObject& root, const NavMeshBuildSettings& settings) {
    std::vector<BakedMesh::Source> sources;
    CollectSolid(root, false, sources);
    baked = BakedMesh::Bake(sources, settings, error);
}

TreeNavMesh::~TreeNavMesh() = default;

bool TreeNavMesh::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance) const {
    hit = {};
    return baked && baked->SamplePosition(position, hit, maxDistance);
}

bool TreeNavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    return baked && baked->CalculatePath(from, to, corners);
}

}  // namespace qf
