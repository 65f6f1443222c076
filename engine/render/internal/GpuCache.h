// GPU copies of meshes and textures, made on first draw and refreshed when their version
// changes; entries unused for a while are freed. Lives and dies with the GL context.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/internal/Gl.h"

namespace qf {
class Mesh;
class Texture;
}  // namespace qf

namespace qf::internal {

// Vertex attribute slots of the per-instance data (see Shaders.h).
constexpr GLuint kFirstInstanceAttribute = 3;
constexpr GLuint kInstanceAttributeCount = 8;

struct MeshBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
};

class GpuCache {
public:
    GpuCache();
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    const MeshBuffers& Get(const Mesh& mesh, uint64_t frame);
    // The texture object; a white texel for null. `limit` drops that many mip levels (0..3).
    GLuint Get(const Texture* texture, uint64_t frame, int limit);
    GLuint White() const { return white; }
    // Frees what has not been drawn for `idleFrames` frames.
    void Sweep(uint64_t frame, uint64_t idleFrames = 600);

private:
    struct TextureEntry {
        GLuint name = 0;
        uint64_t version = 0;
        int limit = 0;
        uint64_t lastFrame = 0;
        int levels = 1;
    };
    void Upload(const Mesh& mesh, MeshBuffers& buffers);
    void Upload(const Texture& texture, TextureEntry& entry, int limit);
    std::unordered_map<uint64_t, MeshBuffers> meshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    GLuint white = 0;
    bool anisotropy = false;
};

}  // namespace qf::internal
