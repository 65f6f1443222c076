// Uploads meshes and textures to the GPU, once per version.
#include "engine/render/internal/GpuCache.h"

#include <algorithm>
#include <cstddef>

#include "engine/platform/QualitySettings.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace qf::internal {

// Needs a current GL context. The nearest filter matters even for one texel, because the default
// minifying filter expects mip levels and the texture would count as incomplete without them.
GpuCache::GpuCache() {
    const uint8_t texel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    anisotropy = gl::HasExtension("GL_EXT_texture_filter_anisotropic");
}

// The maps hold bare GL names, which nothing else frees, so the context must still be current
// here.
GpuCache::~GpuCache() {
    for (auto& [id, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &white);
}

// A new entry starts at version 0, so a mesh must report another version to be uploaded on first
// use. The reference survives later insertions into the map, but not a Sweep that erases the
// entry.
const MeshBuffers& GpuCache::Get(const Mesh& mesh, uint64_t frame) {
    MeshBuffers& b = meshes[mesh.Id()];
    if (b.version != mesh.Version()) Upload(mesh, b);
    b.lastFrame = frame;
    return b;
}

void GpuCache::Upload(const Mesh& mesh, MeshBuffers& b) {
    // The names are made once and kept, so a changed mesh refills the same buffers and its vertex
    // array stays valid.
    if (!b.vao) {
        glGenVertexArrays(1, &b.vao);
        glGenBuffers(1, &b.vbo);
        glGenBuffers(1, &b.ibo);
    }
    // The vertex array records the index buffer binding and the attribute layout, so it has to be
    // bound before both. It is unbound at the end so that later index buffer bindings do not
    // change this mesh.
    glBindVertexArray(b.vao);
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(Mesh::Vertex)), mesh.Vertices().data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Mesh::Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Mesh::Vertex, uv)));
    // Instance attributes: enabled here, pointed at the frame's instance buffer per batch.
    for (GLuint i = 0; i < kInstanceAttributeCount; ++i) {
        glEnableVertexAttribArray(kFirstInstanceAttribute + i);
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(kFirstInstanceAttribute + i, 1);
    }
    glBindVertexArray(0);
    b.indexCount = GLsizei(mesh.Indices().size());
    b.version = mesh.Version();
}

// May upload and bind on whichever texture unit is active, so callers select the unit first.
GLuint GpuCache::Get(const Texture* texture, uint64_t frame, int limit) {
    if (!texture) return white;
    TextureEntry& e = textures[texture->Id()];
    if (e.version != texture->Version()) Upload(*texture, e, limit);
    // A changed limit only moves the base level. The pixels stay on the GPU, so raising the
    // quality again needs no upload.
    if (e.limit != limit && texture->smooth) {
        // The limit drops the finest mip levels, as a phone's texture quality setting does.
        e.limit = std::clamp(limit, 0, e.levels - 1);
        glBindTexture(GL_TEXTURE_2D, e.name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, e.limit);
    }
    e.lastFrame = frame;
    return e.name;
}

// Wrap, filters and anisotropy are set here alone, so a change to them shows only once the
// texture's version changes as well.
void GpuCache::Upload(const Texture& t, TextureEntry& e, int limit) {
    if (!e.name) glGenTextures(1, &e.name);
    glBindTexture(GL_TEXTURE_2D, e.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t.Pixels().data());
    GLint wrap = t.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    e.levels = 1;
    if (t.smooth) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // Counts the halvings of the longer side: 256 x 64 gives 8 halvings and 9 levels, and a
        // limit of 3 then starts at 32 x 8. A 1 x 1 texture has one level, so its limit is clamped
        // to 0.
        for (int size = std::max(t.Width(), t.Height()); size > 1; size /= 2) ++e.levels;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (anisotropy)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            QualitySettings::Anisotropic() == AnisotropicFiltering::Disable ? 1.0f : 4.0f);
        e.limit = std::clamp(limit, 0, e.levels - 1);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        e.limit = 0;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, e.limit);
    e.version = t.Version();
}

// The subtraction is unsigned, so `frame` must not be below any stored lastFrame. A swept mesh or
// texture that is drawn again simply gets a new entry and a new upload. The white texel is not in
// the maps and stays.
void GpuCache::Sweep(uint64_t frame, uint64_t idleFrames) {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (frame - it->second.lastFrame > idleFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastFrame > idleFrames) {
            glDeleteTextures(1, &it->second.name);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace qf::internal
