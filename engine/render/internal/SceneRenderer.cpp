// The 3-D passes: collect and cull the mesh renderers, batch them by mesh and texture, draw the
// shadow map from the main light, then the lit instanced pass and see-through surfaces.
#include "engine/render/internal/SceneRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/internal/Shaders.h"

namespace qf::internal {

namespace {
Vector4 ToVector(Color c) {
    return {c.r, c.g, c.b, c.a};
}

// Points the instance slots of the bound vertex array at the batch's first instance. GL 3.3 and ES
// 3.0 have no draw call with a base instance, so the offset goes into the pointers. Slot 3 + i
// reads the i-th Vector4 of InstanceData, so the struct's order must match the shader's inputs.
void PointInstanceAttributes(GLuint buffer, uint32_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = size_t(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < kInstanceAttributeCount; ++i)
        glVertexAttribPointer(kFirstInstanceAttribute + i, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + i * sizeof(Vector4)));
}
}  // namespace

// Stops at the first program that fails, with `error` set by BuildProgram. Programs already built
// are left to the destructor.
bool SceneRenderer::Init(std::string& error) {
    litProgram = gl::BuildProgram("lit", shaders::kLitVertex, shaders::kLitFragment, error);
    if (!litProgram) return false;
    shadowProgram = gl::BuildProgram("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
    if (!shadowProgram) return false;
    lineProgram = gl::BuildProgram("debug line", shaders::kLineVertex, shaders::kLineFragment, error);
    if (!lineProgram) return false;

    GLuint p = litProgram;
    // The values fill `lit` by position, so this order must match the order of its members. A
    // uniform the linker removed gets location -1, which the glUniform calls ignore.
    lit = {gl::Uniform(p, "uViewProjection"), gl::Uniform(p, "uLightViewProjection"), gl::Uniform(p, "uTexture"),
           gl::Uniform(p, "uShadowMap"),      gl::Uniform(p, "uLightDirection"),      gl::Uniform(p, "uLightColor"),
           gl::Uniform(p, "uAmbient"),        gl::Uniform(p, "uShadowStrength"),      gl::Uniform(p, "uShadowsOn"),
           gl::Uniform(p, "uShadowTexel"),    gl::Uniform(p, "uCameraPosition"),      gl::Uniform(p, "uFogColor"),
           gl::Uniform(p, "uFogRange")};
    shadowLightViewProjection = gl::Uniform(shadowProgram, "uLightViewProjection");
    lineViewProjection = gl::Uniform(lineProgram, "uViewProjection");

    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &lineVao);
    glGenBuffers(1, &lineBuffer);
    // The vertex array remembers the buffer and the layout, so DrawLines can replace the buffer's
    // contents without pointing the attributes again.
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
    return true;
}

// Needs the GL context to be current. GL ignores the name 0 in these delete calls.
SceneRenderer::~SceneRenderer() {
    glDeleteProgram(litProgram);
    glDeleteProgram(shadowProgram);
    glDeleteProgram(lineProgram);
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &lineVao);
    glDeleteBuffers(1, &lineBuffer);
    if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture) glDeleteTextures(1, &shadowTexture);
}

// Rebuilds both lists for one camera, in parallel: each entry holds what culling and sorting need
// and the index of its instance data. Entries keep raw mesh and texture pointers, so they are only
// good while those objects live.
void SceneRenderer::Collect(const Camera& camera) {
    instances.clear();
    entries.clear();
    for (const MeshRenderer* r : MeshRenderer::All()) {
        const Material* m = r->DrawnMaterial();
        if (!m || !r->mesh || r->mesh->Indices().empty()) continue;
        // Layer 5 tests bit 32 of the mask. The & 31 keeps the shift below the width of the
        // integer, so layer 33 acts as layer 1.
        if (!(camera.cullingMask & (1u << (uint32_t(r->gameObject->layer) & 31u)))) continue;
        Matrix4 model = r->transform->LocalToWorld();
        InstanceData d;
        d.model = model;
        d.color = ToVector(m->color);
        // The fourth component is free, so it carries the material's cutoff to the shader.
        d.emission = {m->emission.r, m->emission.g, m->emission.b, m->Cutoff()};
        d.uvTransform = {m->mainTextureScale, m->mainTextureOffset};
        d.flags = {m->unlit ? 1.0f : 0.0f, r->receiveShadows ? 1.0f : 0.0f, 0, 0};
        // The bounds are moved to world space here because both sets of culling planes are in
        // world space. Unlit materials cast no shadow, whatever the renderer says.
        entries.push_back({r->mesh.get(), m->mainTexture.get(), r->mesh->GetBounds().Transformed(model),
                           uint32_t(instances.size()), m->IsTransparent(), r->castShadows && !m->unlit});
        instances.push_back(d);
    }
}

// Sorts `order` so that equal draws are neighbours, then merges each run into one batch. It
// appends to `upload` without clearing it, so several lists can share one buffer. Three of mesh A
// and two of mesh B give batches at 0 and 3, and the next call's first batch starts at 5.
void SceneRenderer::BuildBatches(std::vector<uint32_t>& order, std::vector<Batch>& batches, bool byTexture) {
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const Entry &x = entries[a], &y = entries[b];
        // Opaque entries come first. DrawBatches relies on this, as it turns blending on once and
        // keeps it on to the end of the list.
        if (x.transparent != y.transparent) return y.transparent;
        // The address order has no meaning of its own; it only brings equal meshes together.
        if (x.mesh != y.mesh) return x.mesh < y.mesh;
        if (byTexture && x.texture != y.texture) return x.texture < y.texture;
        return x.instance < y.instance;  // stable across frames
    });
    batches.clear();
    for (uint32_t index : order) {
        const Entry& e = entries[index];
        // The shadow pass binds no textures, so leaving them out lets copies of a mesh with
        // different textures share one draw.
        const Texture* texture = byTexture ? e.texture : nullptr;
        if (batches.empty() || batches.back().mesh != e.mesh || batches.back().texture != texture ||
            batches.back().transparent != e.transparent)
            batches.push_back({e.mesh, texture, uint32_t(upload.size()), 0, e.transparent});
        batches.back().count++;
        upload.push_back(instances[e.instance]);
    }
}

// Call it after all batches are built and before any is drawn, since every batch's `first` points
// into this one buffer.
void SceneRenderer::Upload() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    size_t bytes = upload.size() * sizeof(InstanceData);
    if (upload.size() > instanceCapacity) {
        // Growing by half avoids a new size for each added object: 100 instances reserve 256, and
        // 300 then reserve 450. The capacity does not shrink.
        instanceCapacity = std::max<size_t>(upload.size() + upload.size() / 2, 256);
    }
    // Orphaning the old storage lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity * sizeof(InstanceData)), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), upload.data());
}

// `travel` is the way the light shines, the opposite of the direction given to the shader. The
// result depends on shadowSize, because one texel's size in the world follows from it.
Matrix4 SceneRenderer::LightViewProjection(const Camera& camera, Vector3 travel) const {
    // A sphere around the part of the view that receives shadows, seen along the light; the
    // sphere and texel snapping keep shadow edges from crawling as the camera moves.
    const RenderSettings& settings = RenderSettings::Current();
    float nearZ = camera.nearClipPlane;
    // Shadows reach as far as shadowDistance, but at least one unit past the near plane so that
    // the volume has depth, and not past the camera's far plane. With near 0.3 and far 100, a
    // distance of 40 gives 40 and a distance of 0 gives 1.3.
    float farZ = std::min(camera.farClipPlane, std::max(settings.shadowDistance, nearZ + 1));
    float w = float(camera.PixelWidth()), h = float(camera.PixelHeight());
    Vector3 corners[8];
    int k = 0;
    for (float z : {nearZ, farZ})
        for (Vector2 s : {Vector2(0, 0), Vector2(w, 0), Vector2(0, h), Vector2(w, h)})
            corners[k++] = camera.ScreenToWorldPoint({s, z});
    Vector3 center{0};
    for (const Vector3& c : corners) center += c / 8.0f;
    float radius = 0;
    for (const Vector3& c : corners) radius = std::max(radius, glm::distance(c, center));
    // Rounding up to a quarter unit hides small float differences between frames, which would
    // otherwise change the texel size. A radius of 10.1 becomes 10.25.
    radius = std::ceil(radius * 4) / 4;

    // This view only rotates. Its origin stays at the world's origin, so the grid used for
    // snapping below does not move with the camera.
    Matrix4 lightView = glm::inverse(glm::mat4_cast(math::LookRotation(travel)));
    Vector3 c = Vector3(lightView * Vector4(center, 1));
    // With radius 16 and a 1024 map a texel covers 0.03125 units, so a centre at x = 5.05 snaps to
    // 5.03125. The centre then moves in whole texels only.
    float texel = 2 * radius / float(std::max(shadowSize, 1));
    c.x = std::floor(c.x / texel) * texel;
    c.y = std::floor(c.y / texel) * texel;
    const float casterReach = 60;  // casters this far towards the light still shadow the view
    // Light space z grows along the light's travel, so the extra reach is taken off the near side.
    // The depth range is -1 to 1, as GL's clip space and the plane extraction in Render expect.
    Matrix4 projection = glm::orthoLH_NO(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                         c.z - radius - casterReach, c.z + radius);
    return projection * lightView;
}

// Does nothing when the clamped size is already in place. Otherwise it reallocates the storage and
// leaves the shadow framebuffer bound, so the caller must bind its own target afterwards.
void SceneRenderer::EnsureShadowMap(int size) {
    size = std::clamp(size, 256, 4096);
    if (size == shadowSize && shadowTexture) return;
    // The names are made once, and a later size change only replaces the texture's storage.
    if (!shadowTexture) {
        glGenTextures(1, &shadowTexture);
        glGenFramebuffers(1, &shadowFramebuffer);
    }
    shadowSize = size;
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Comparison mode makes a shadow sampler return the result of the depth test instead of the
    // depth. With linear filtering the driver may blend neighbouring results, which softens the
    // edges. GL_LEQUAL passes where the surface is no farther from the light than the stored
    // depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    // The framebuffer has no colour attachment, so drawing and reading colour are switched off;
    // desktop GL 3.3 may otherwise call it incomplete. The plural glDrawBuffers is used because ES
    // lacks the singular form.
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
}

// Expects the program, target and instance buffer to be ready. Both passes use it, and only the
// lit pass binds textures and blends.
void SceneRenderer::DrawBatches(const std::vector<Batch>& batches, GpuCache& cache, uint64_t frame, int textureLimit,
                                bool litPass, RenderStats& stats) {
    bool blending = false;
    for (const Batch& b : batches) {
        if (litPass && b.transparent && !blending) {
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target stays opaque. A surface of alpha 0.5
            // over alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // See-through surfaces are still tested against the depth of opaque ones, but do not
            // write depth and so cannot hide each other.
            glDepthMask(GL_FALSE);
            blending = true;
        }
        // The cache may upload the mesh here, which ends by unbinding the vertex array, so the
        // array is bound only after this call.
        const MeshBuffers& m = cache.Get(*b.mesh, frame);
        glBindVertexArray(m.vao);
        PointInstanceAttributes(instanceBuffer, b.first);
        if (litPass) {
            // Unit 0 is selected before the cache is asked, because an upload binds to the active
            // unit and would otherwise replace the shadow map on unit 1.
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, cache.Get(b.texture, frame, textureLimit));
        }
        // Measures the processor time spent issuing the call, not the time the GPU takes to draw.
        auto start = std::chrono::steady_clock::now();
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.count));
        stats.drawCallMilliseconds +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        stats.drawCalls++;
        // A mesh of 36 indices drawn 10 times counts as 120 triangles.
        stats.triangles += m.indexCount / 3 * int(b.count);
    }
    if (blending) {
        glDisable(GL_BLEND);
        // glClear obeys the depth mask, so leaving it off would stop later depth clears from
        // working.
        glDepthMask(GL_TRUE);
    }
    glBindVertexArray(0);
}

// Relies on Render for the depth and culling state and on Upload for the instances.
void SceneRenderer::DrawShadows(const Matrix4& lightViewProjection, GpuCache& cache, uint64_t frame,
                                RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, shadowSize, shadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes stored depths slightly away from the light, more on slanted faces, so that lit
    // surfaces do not shadow themselves through rounding.
    glPolygonOffset(2.0f, 4.0f);
    glUseProgram(shadowProgram);
    glUniformMatrix4fv(shadowLightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
    DrawBatches(shadowBatches, cache, frame, 0, false, stats);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Turns each debug line into two coloured vertices. The list is only read here; RendererCore
// clears it once all cameras are done.
void SceneRenderer::DrawLines(const Matrix4& viewProjection, RenderStats& stats) {
    const auto& lines = DebugDraw::Lines();
    if (lines.empty()) return;
    lineVertices.clear();
    for (const DebugLine& l : lines) {
        lineVertices.push_back({l.from, ToVector(l.color)});
        lineVertices.push_back({l.to, ToVector(l.color)});
    }
    glDisable(GL_DEPTH_TEST);  // overlays show through the scene
    glUseProgram(lineProgram);
    glUniformMatrix4fv(lineViewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glBindVertexArray(lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineVertices.size() * sizeof(LineVertex)), lineVertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, GLsizei(lineVertices.size()));
    stats.drawCalls++;
    glBindVertexArray(0);
    glEnable(GL_DEPTH_TEST);
}

// Draws one camera. The shadow map is sized, objects are collected and culled for the view and the
// light, both lists are batched into one upload, and then the shadow pass runs before the lit pass
// that samples it. Statistics are added to, not reset, so they add up over cameras.
void SceneRenderer::Render(const Camera& camera, int width, int height, GLuint framebuffer, GpuCache& cache,
                           uint64_t frame, int textureLimit, bool debugLines, RenderStats& stats) {
    const RenderSettings& settings = RenderSettings::Current();
    Light* light = Light::Main();
    bool shadows = light && light->shadows && light->shadowStrength > 0;
    // A small map stays bound even without shadows, so the shadow sampler always has a depth
    // texture; its size is needed before the light's view is fitted.
    EnsureShadowMap(shadows ? settings.shadowMapSize : std::max(shadowSize, 256));
    auto prepareStart = std::chrono::steady_clock::now();
    // Points towards the light, hence the minus. Without a light it is straight up, and the light
    // colour below is zero.
    Vector3 lightDirection = light ? -light->transform->Forward() : Vector3(0, 1, 0);
    Collect(camera);
    Matrix4 viewProjection = camera.ViewProjectionMatrix();
    FrustumPlanes view = camera.GetFrustumPlanes();
    Matrix4 lightViewProjection = shadows ? LightViewProjection(camera, -lightDirection) : Matrix4(1);
    mainOrder.clear();
    shadowOrder.clear();
    FrustumPlanes lightPlanes{};
    if (shadows) {
        // The same plane extraction as the camera's, from the light's matrix.
        const Matrix4& m = lightViewProjection;
        // glm stores matrices by column, so row r is gathered from the r-th element of each
        // column.
        auto row = [&](int r) { return Vector4(m[0][r], m[1][r], m[2][r], m[3][r]); };
        // A point is inside when -w <= x <= w, and likewise for y and z. Each bound becomes one
        // plane, such as row 3 + row 0 >= 0 for the left side, so the planes face inwards.
        const Vector4 raw[6] = {row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                row(3) - row(1), row(3) + row(2), row(3) - row(2)};
        for (int i = 0; i < 6; ++i) {
            // Dividing by the normal's length turns the plane's result into a distance in world
            // units. The small minimum prevents a division by zero.
            float len = std::max(glm::length(Vector3(raw[i])), 1e-12f);
            lightPlanes[size_t(i)] = {Vector3(raw[i]) / len, raw[i].w / len};
        }
    }
    for (uint32_t i = 0; i < entries.size(); ++i) {
        if (TestPlanesAABB(view, entries[i].bounds))
            mainOrder.push_back(i);
        else
            stats.culled++;
        // Tested apart from the view, because an object outside the picture, such as a tree behind
        // the camera, can still throw its shadow into it. `culled` counts the camera's test alone.
        if (shadows && entries[i].caster && TestPlanesAABB(lightPlanes, entries[i].bounds)) shadowOrder.push_back(i);
    }
    // Cleared once for both lists: the shadow instances follow the main ones in the same buffer,
    // so clearing between the two calls would leave the main batches pointing at the wrong data.
    upload.clear();
    BuildBatches(mainOrder, mainBatches, true);
    BuildBatches(shadowOrder, shadowBatches, false);
    stats.prepareMilliseconds +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - prepareStart).count();
    Upload();
    stats.instances += int(mainOrder.size());
    stats.shadowInstances += int(shadowOrder.size());

    // This state is set again for each camera, so the passes do not depend on what was drawn
    // before. The depth mask has to be on before the clears below.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // meshes are clockwise from the front
    glDisable(GL_BLEND);
    if (shadows) DrawShadows(lightViewProjection, cache, frame, stats);

    // The shadow map steps above may have left their own framebuffer and viewport in place, so the
    // camera's target is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // With other clear flags neither colour nor depth is cleared, and the camera draws into what
    // is already there.
    if (camera.clearFlags == CameraClear::Color) {
        Color bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    glUseProgram(litProgram);
    glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, &viewProjection[0][0]);
    glUniformMatrix4fv(lit.lightViewProjection, 1, GL_FALSE, &lightViewProjection[0][0]);
    glUniform1i(lit.texture, 0);
    glUniform1i(lit.shadowMap, 1);
    // The shadow map stays on unit 1 for the whole pass while DrawBatches changes the texture on
    // unit 0.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform3fv(lit.lightDirection, 1, &lightDirection[0]);
    Vector3 lightColor =
        light ? Vector3(light->color.r, light->color.g, light->color.b) * light->intensity : Vector3(0);
    glUniform3fv(lit.lightColor, 1, &lightColor[0]);
    glUniform3f(lit.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
    glUniform1f(lit.shadowStrength, shadows ? light->shadowStrength : 0.0f);
    glUniform1f(lit.shadowsOn, shadows ? 1.0f : 0.0f);
    // One texel in texture coordinates, for example 1/2048 for a 2048 map.
    glUniform2f(lit.shadowTexel, 1.0f / float(std::max(shadowSize, 1)), 1.0f / float(std::max(shadowSize, 1)));
    Vector3 eye = camera.transform->GetPosition();
    glUniform3fv(lit.cameraPosition, 1, &eye[0]);
    glUniform4f(lit.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b,
                settings.fog ? 1.0f : 0.0f);
    // The shader gets the start and the inverse of the span: fog from 20 to 70 gives 20 and 0.02.
    // Equal or reversed distances use a span of 0.001, which avoids dividing by zero and makes the
    // fog begin abruptly.
    float fogSpan = std::max(settings.fogEndDistance - settings.fogStartDistance, 1e-3f);
    glUniform2f(lit.fogRange, settings.fogStartDistance, 1.0f / fogSpan);
    DrawBatches(mainBatches, cache, frame, textureLimit, true, stats);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so that the depth texture is not also set for sampling on this unit while the next
    // camera's shadow pass writes to it. Unit 0 becomes active again for the code that follows.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    // Drawn last, so the lines also lie over see-through surfaces.
    if (debugLines) DrawLines(viewProjection, stats);
}

}  // namespace qf::internal
