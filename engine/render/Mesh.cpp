// Mesh data and the low-poly primitive shapes: flat-shaded boxes, cones and planes, smooth
// spheres, capsules and cylinder sides with few segments.
#include "engine/render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>

namespace qf {

namespace {
// Builds the primitive shapes in code and keeps each mesh's bounds and version in step with its
// geometry. The shape functions add vertices to a Builder, which orients the triangles and hands
// the arrays to a Mesh through SetGeometry. Revolve makes the curved surfaces and Disc the flat
// ends. Mesh::Primitive builds the whole set on its first call and hands out the same shared
// meshes afterwards.
std::atomic<uint64_t> nextMeshId{1};
constexpr float kPi = 3.14159265358979f;

class Builder {
public:
    uint32_t Add(Vector3 p, Vector3 n, Vector2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Adds a triangle; the winding is fixed up from the outward normal so every shape is
    // clockwise from the front whatever order its generator produced.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vector3 outward) {
        Vector3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
        // The cross product gives the facing for the order a, b, c. With a at the origin, b = (1,
        // 0, 0) and c = (0, 0, 1) it is (0, -1, 0), so an outward normal pointing up swaps b and
        // c.
        Vector3 n = glm::cross(pb - pa, pc - pa);
        // Tests the squared length, which is near zero when two corners meet at a pole.
        if (glm::dot(n, n) < 1e-14f) return;  // degenerate (at a pole)
        if (glm::dot(n, outward) < 0) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // The corners must go round the edge in order, either way, because the split runs along the
    // a-c diagonal.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d, Vector3 outward) {
        Triangle(a, b, c, outward);
        Triangle(a, c, d, outward);
    }
    // Moves the arrays out, so a Builder makes one mesh.
    std::shared_ptr<Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<Mesh>(name);
        mesh->SetGeometry(std::move(vertices), std::move(indices));
        return mesh;
    }
    std::vector<Mesh::Vertex> vertices;
    std::vector<uint32_t> indices;
};

std::shared_ptr<Mesh> MakeBox() {
    Builder b;
    const std::array<Vector3, 6> normals{{{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}}};
    for (Vector3 n : normals) {
        // Any axis not parallel to the normal will do, so the top and bottom faces use x and the
        // others y. For n = (1, 0, 0), u is y, v is z and the first corner is (0.5, -0.5, -0.5).
        // Each face has its own four vertices, which keeps the edges hard.
        Vector3 u = std::abs(n.y) > 0.5f ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
        Vector3 v = glm::cross(n, u);
        Vector3 c = n * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Quad(i0, i1, i2, i3, n);
    }
    return b.Finish("Box");
}

// Rings of a surface of revolution about y: radius(t) and y(t) for t in [0, 1], smooth normals.
template <class Profile>
void Revolve(Builder& b, int segments, int rings, Profile profile) {
    // Vertices may already be in the builder, so the indices below count from here.
    uint32_t first = static_cast<uint32_t>(b.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float t = float(r) / float(rings);
        auto [radius, y, normalXZ, normalY] = profile(t);
        // One column more than there are segments: the last repeats the first position with u = 1,
        // so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            Vector3 dir{std::sin(a), 0, std::cos(a)};
            Vector3 n = math::Normalized(dir * normalXZ + Vector3(0, normalY, 0));
            b.Add(dir * radius + Vector3(0, y, 0), n, {float(s) / float(segments), t});
        }
    }
    uint32_t stride = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // With 16 segments the stride is 17, so r = 1, s = 2 gives offsets 19, 20, 37 and 36
            // from the first vertex.
            uint32_t i0 = first + uint32_t(r) * stride + uint32_t(s);
            uint32_t i1 = i0 + 1, i2 = i0 + stride + 1, i3 = i0 + stride;
            // The summed corner normals only choose the winding, so their length does not matter.
            Vector3 outward =
                b.vertices[i0].normal + b.vertices[i1].normal + b.vertices[i2].normal + b.vertices[i3].normal;
            b.Quad(i0, i1, i2, i3, outward);
        }
}

// The disc has vertices of its own with one flat normal; sharing the side's rim would shade the
// edge as if it were round.
void Disc(Builder& b, int segments, float y, float radius, Vector3 normal) {
    uint32_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    uint32_t first = static_cast<uint32_t>(b.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        b.Add({std::sin(a) * radius, y, std::cos(a) * radius}, normal,
              {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) b.Triangle(centre, first + uint32_t(s), first + uint32_t(s) + 1, normal);
}

std::shared_ptr<Mesh> MakeSphere() {
    Builder b;
    Revolve(b, 16, 10, [](float t) {
        float phi = kPi * (1 - t);  // from the bottom pole up
        return std::array<float, 4>{0.5f * std::sin(phi), -0.5f * std::cos(phi), std::sin(phi), -std::cos(phi)};
    });
    return b.Finish("Sphere");
}

std::shared_ptr<Mesh> MakeCapsule() {
    Builder b;
    // Two half spheres of radius 0.5 around y = -0.5 and y = 0.5, joined by the straight side
    // between their equators; theta runs from the bottom pole (-90 degrees) to the top one.
    const int capRings = 4;
    // Nine steps give ten rings: 0 to 4 form the bottom cap and 5 to 9 the top. Rings 4 and 5 both
    // have theta 0, at y = -0.5 and 0.5, so the quads between them are the straight side. Ring 2
    // has theta -45 degrees and y of about -0.85.
    Revolve(b, 16, capRings * 2 + 1, [&](float t) {
        // Rounding recovers the whole ring number from t, which may be slightly off after the
        // division.
        int ring = int(std::round(t * float(capRings * 2 + 1)));
        bool top = ring > capRings;
        float share = top ? float(ring - capRings - 1) / float(capRings) : float(ring) / float(capRings);
        float theta = top ? kPi * 0.5f * share : kPi * 0.5f * (share - 1);
        float c = (ring == 0 || ring == capRings * 2 + 1) ? 0.0f : std::cos(theta);  // exact poles
        float s = std::sin(theta);
        return std::array<float, 4>{0.5f * c, (top ? 0.5f : -0.5f) + 0.5f * s, c, s};
    });
    return b.Finish("Capsule");
}

std::shared_ptr<Mesh> MakeCylinder() {
    Builder b;
    // Two rings are enough for a straight side; the normals stay horizontal.
    Revolve(b, 16, 1, [](float t) { return std::array<float, 4>{0.5f, -1 + 2 * t, 1, 0}; });
    Disc(b, 16, 1, 0.5f, {0, 1, 0});
    Disc(b, 16, -1, 0.5f, {0, -1, 0});
    return b.Finish("Cylinder");
}

std::shared_ptr<Mesh> MakeCone() {
    Builder b;
    const int segments = 16;
    // Flat facets: each side triangle has its own normal.
    for (int s = 0; s < segments; ++s) {
        float a0 = 2 * kPi * float(s) / float(segments), a1 = 2 * kPi * float(s + 1) / float(segments);
        Vector3 p0{std::sin(a0) * 0.5f, -0.5f, std::cos(a0) * 0.5f};
        Vector3 p1{std::sin(a1) * 0.5f, -0.5f, std::cos(a1) * 0.5f};
        Vector3 apex{0, 0.5f, 0};
        Vector3 n = math::Normalized(glm::cross(p1 - p0, apex - p0));
        Vector3 mid = (p0 + p1) * 0.5f;
        // Compared with the direction from the axis to the base edge, so the normal ends up
        // pointing outwards whichever way the cross product came out.
        if (glm::dot(n, Vector3(mid.x, 0, mid.z)) < 0) n = -n;
        uint32_t i0 = b.Add(p0, n, {float(s) / segments, 0});
        uint32_t i1 = b.Add(p1, n, {float(s + 1) / segments, 0});
        uint32_t i2 = b.Add(apex, n, {(float(s) + 0.5f) / segments, 1});
        b.Triangle(i0, i1, i2, n);
    }
    Disc(b, segments, -0.5f, 0.5f, {0, -1, 0});
    return b.Finish("Cone");
}

std::shared_ptr<Mesh> MakePlane() {
    Builder b;
    const int cells = 10;
    Vector3 up{0, 1, 0};
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            b.Add({-5 + float(x), 0, -5 + float(z)}, up, {float(x) / cells, float(z) / cells});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // Each row has 11 vertices, so cell x = 2, z = 1 starts at 13 and its corners are 13,
            // 14, 25 and 24.
            uint32_t i0 = uint32_t(z * (cells + 1) + x);
            b.Quad(i0, i0 + 1, i0 + cells + 2, i0 + cells + 1, up);
        }
    return b.Finish("Plane");
}
}  // namespace

// The atomic counter gives meshes made on different threads different ids.
Mesh::Mesh(std::string name_) : name(std::move(name_)), id(nextMeshId++) {}

void Mesh::SetGeometry(std::vector<Vertex> v, std::vector<uint32_t> i) {
    vertices = std::move(v);
    indices = std::move(i);
    if (vertices.empty()) {
        bounds = {};
    } else {
        // Starting from a real vertex keeps the origin out of the box when the mesh lies away from
        // it.
        Vector3 lo = vertices[0].position, hi = lo;
        for (const Vertex& vertex : vertices) {
            lo = glm::min(lo, vertex.position);
            hi = glm::max(hi, vertex.position);
        }
        bounds = Aabb::FromMinMax(lo, hi);
    }
    // Grows on each call, even when the new geometry equals the old.
    ++version;
}

std::shared_ptr<Mesh> Mesh::Primitive(PrimitiveType type) {
    // The order must match PrimitiveType, whose value is the index. Callers share these meshes, so
    // changing the geometry of one changes it for everyone using that shape.
    static const std::array<std::shared_ptr<Mesh>, 6> shapes{MakeBox(),      MakeSphere(), MakeCapsule(),
                                                             MakeCylinder(), MakeCone(),   MakePlane()};
    return shapes[static_cast<size_t>(type)];
}

}  // namespace qf
