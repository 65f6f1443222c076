// A mesh renderer draws one mesh with one material at its object's pose. Switching the
// component off hides the object without touching anything else on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace qf {

class Material;
class GameObject;
class Transform;

class MeshRenderer final : public Component {
    QF_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    // A copy shares the original's shared material; an own material is copied again, so the
    // two objects can still be changed apart.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as shared with other renderers (changing it changes all of them).
    const std::shared_ptr<Material>& SharedMaterial() const { return shared; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material: on first use a copy of the shared one is made and used from
    // then on, so changes reach this object only.
    Material& GetMaterial();
    bool HasOwnMaterial() const { return ownCopy; }
    // The material drawn: the own copy once made, else the shared one (may be null: not drawn).
    Material* DrawnMaterial() const { return shared.get(); }

    // The world-space box around the mesh at the object's current pose (for visibility tests).
    Aabb GetBounds() const;

    // Every renderer that is enabled on an active object, in the order they were enabled.
    static const std::vector<MeshRenderer*>& All();

    // Templates set mesh (a primitive's name), material (shared by every copy), castShadows
    // and receiveShadows; "enabled": false starts the object hidden.
    static void Reflect(TypeBuilder<MeshRenderer>& type);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> shared;
    bool ownCopy = false;
    size_t slot = SIZE_MAX;  // index in All() while registered
};

// Builds a composite part: a new child object `name` of `parent` (a root object when null) with
// a renderer of the primitive, placed at the local position, rotation (Euler degrees) and scale.
MeshRenderer* CreatePrimitive(PrimitiveType type, std::shared_ptr<Material> material, Transform* parent,
                              std::string name, Vector3 localPosition = Vector3(0), Vector3 localScale = Vector3(1),
                              Vector3 localEuler = Vector3(0));

}  // namespace qf
