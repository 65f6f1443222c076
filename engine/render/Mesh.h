// Meshes: triangle lists with normals and texture coordinates, and the primitive shapes every
// object of the game is built from (composites are child objects with a renderer each).
// Primitive sizes: box 1 x 1 x 1, sphere 1 across, capsule and cylinder 2 tall and 1 across,
// cone 1 tall with a base 1 across, plane 10 x 10 facing up; all centred on the origin.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/core/Math.h"

namespace qf {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Cone, Plane };
constexpr std::array<std::string_view, 6> QfEnumNames(PrimitiveType*) {
    return {"Box", "Sphere", "Capsule", "Cylinder", "Cone", "Plane"};
}

class Mesh;
class ContentValue;
class FieldReader;
template <class F>
struct FieldCodec;

// Templates name a primitive shape ("mesh": "Capsule"); null is no mesh.
template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static bool Read(const ContentValue& value, std::shared_ptr<Mesh>& out, FieldReader& reader);
};

class Mesh {
public:
    struct Vertex {
        Vector3 position;
        Vector3 normal;
        Vector2 uv;
    };

    explicit Mesh(std::string name = "Mesh");

    std::string name;

    const std::vector<Vertex>& Vertices() const { return vertices; }
    // Three indices per triangle, clockwise when seen from the front.
    const std::vector<uint32_t>& Indices() const { return indices; }
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    // The box around every vertex, in the mesh's own space.
    const Aabb& GetBounds() const { return bounds; }

    // Unique for the mesh's life; the version grows with each geometry change, so drawing
    // uploads the mesh again only when it changed.
    uint64_t Id() const { return id; }
    uint64_t Version() const { return version; }

    // The shared mesh of a primitive shape (built once).
    static std::shared_ptr<Mesh> Primitive(PrimitiveType type);

private:
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    Aabb bounds;
    uint64_t id;
    uint64_t version = 1;
};

}  // namespace qf
