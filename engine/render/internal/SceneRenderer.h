// Draws the 3-D scene from one camera: culling, batching by mesh and texture, the shadow pass,
// the lit instanced pass, see-through surfaces and debug lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/camera/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/internal/GpuCache.h"

namespace qf {
class Camera;
class Mesh;
class Texture;
struct RenderStats;
}  // namespace qf

namespace qf::internal {

// One drawn instance, as the shaders read it (attributes 3..10).
struct InstanceData {
    Matrix4 model;
    Vector4 color;
    Vector4 emission;     // rgb emission, a the alpha cutoff
    Vector4 uvTransform;  // xy scale, zw offset
    Vector4 flags;        // x unlit, y receives shadows
};
static_assert(sizeof(InstanceData) == 128, "the instance layout is read by the shaders");

class SceneRenderer {
public:
    bool Init(std::string& error);
    ~SceneRenderer();

    // Draws the camera's view into the bound framebuffer of this size.
    void Render(const Camera& camera, int width, int height, GLuint framebuffer, GpuCache& cache, uint64_t frame,
                int textureLimit, bool debugLines, RenderStats& stats);

private:
    struct Entry {
        const Mesh* mesh;
        const Texture* texture;
        Aabb bounds;
        uint32_t instance;  // index into `instances`
        bool transparent;
        bool caster;
    };
    struct Batch {
        const Mesh* mesh;
        const Texture* texture;
        uint32_t first;  // in the upload buffer
        uint32_t count;
        bool transparent;
    };
    void Collect(const Camera& camera);
    // `travel`: the direction the light shines in.
    Matrix4 LightViewProjection(const Camera& camera, Vector3 travel) const;
    void BuildBatches(std::vector<uint32_t>& order, std::vector<Batch>& batches, bool byTexture);
    void Upload();
    void DrawBatches(const std::vector<Batch>& batches, GpuCache& cache, uint64_t frame, int textureLimit, bool lit,
                     RenderStats& stats);
    void EnsureShadowMap(int size);
    void DrawShadows(const Matrix4& lightViewProjection, GpuCache& cache, uint64_t frame, RenderStats& stats);
    void DrawLines(const Matrix4& viewProjection, RenderStats& stats);

    GLuint litProgram = 0, shadowProgram = 0, lineProgram = 0;
    struct {
        GLint viewProjection, lightViewProjection, texture, shadowMap, lightDirection, lightColor, ambient,
            shadowStrength, shadowsOn, shadowTexel, cameraPosition, fogColor, fogRange;
    } lit{};
    GLint shadowLightViewProjection = -1, lineViewProjection = -1;
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;
    GLuint shadowFramebuffer = 0, shadowTexture = 0;
    int shadowSize = 0;
    GLuint lineVao = 0, lineBuffer = 0;

    // Reused every frame: no allocation once they have grown to the scene's size.
    std::vector<InstanceData> instances;
    std::vector<Entry> entries;
    std::vector<uint32_t> mainOrder, shadowOrder;
    std::vector<Batch> mainBatches, shadowBatches;
    std::vector<InstanceData> upload;
    struct LineVertex {
        Vector3 position;
        Vector4 color;
    };
    std::vector<LineVertex> lineVertices;
};

}  // namespace qf::internal
