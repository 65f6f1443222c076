// Mesh renderers: material sharing, world bounds and the list of what is drawn.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"

namespace qf {

namespace {
// Keeps a list of enabled renderers and manages whether each uses a shared material or its own
// copy. Each renderer remembers its index in the list, with SIZE_MAX meaning unlisted, so OnEnable
// and OnDisable need no search. CreatePrimitive builds a ready object on top of this.
std::vector<MeshRenderer*>& Live() {
    static std::vector<MeshRenderer*> live;
    return live;
}
}  // namespace

// The slot is not copied, so the new renderer starts unlisted and its own OnEnable adds it.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      mesh(other.mesh),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows),
      shared(other.ownCopy && other.shared ? std::make_shared<Material>(*other.shared) : other.shared),
      ownCopy(other.ownCopy) {}

MeshRenderer::~MeshRenderer() {
    // Takes a still listed renderer out of the list; otherwise it does nothing.
    OnDisable();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    shared = std::move(material);
    // The next GetMaterial call will then copy the new material.
    ownCopy = false;
}

// Only the first call copies: "Wood" becomes "Wood (Instance)". Without a shared material it
// starts from a default one.
Material& MeshRenderer::GetMaterial() {
    if (!ownCopy) {
        shared = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        shared->name += " (Instance)";
        ownCopy = true;
    }
    return *shared;
}

Aabb MeshRenderer::GetBounds() const {
    if (!mesh) return {transform->GetPosition(), Vector3(0)};
    return mesh->GetBounds().Transformed(transform->LocalToWorld());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Live();
}

void MeshRenderer::OnEnable() {
    if (slot != SIZE_MAX) return;
    slot = Live().size();
    Live().push_back(this);
}

void MeshRenderer::OnDisable() {
    if (slot == SIZE_MAX) return;
    // Swap-remove keeps registration O(1); drawing sorts by mesh and material anyway.
    auto& live = Live();
    // In [A, B, C], removing A moves C to index 0 and updates its slot. The slot is cleared last,
    // because this renderer may itself be the last entry.
    MeshRenderer* last = live.back();
    live[slot] = last;
    last->slot = slot;
    live.pop_back();
    slot = SIZE_MAX;
}

MeshRenderer* CreatePrimitive(PrimitiveType type, std::shared_ptr<Material> material, Transform* parent,
                              std::string name, Vector3 localPosition, Vector3 localScale, Vector3 localEuler) {
    GameObject* o = Engine::Current().CreateGameObject(std::move(name), parent);
    o->transform->SetLocalPosition(localPosition);
    o->transform->SetLocalEulerAngles(localEuler);
    o->transform->SetLocalScale(localScale);
    return o->AddComponentWith<MeshRenderer>([&](MeshRenderer& r) {
        r.mesh = Mesh::Primitive(type);
        r.SetSharedMaterial(std::move(material));
    });
}

}  // namespace qf
