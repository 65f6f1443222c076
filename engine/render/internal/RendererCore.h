// The renderer behind RenderSystem: the GL objects of the scene and UI passes, the target
// (window or off-screen framebuffer) and the frame's statistics.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/render/internal/GpuCache.h"
#include "engine/render/internal/SceneRenderer.h"
#include "engine/render/internal/UiRenderer.h"

namespace qf {
class Camera;
}

namespace qf::internal {

class RendererCore {
public:
    bool Init(std::string& error);
    ~RendererCore();

    void Frame();
    // `samples` per pixel (0: none; more than the GPU offers: its most).
    bool SetOffscreen(int width, int height, int samples, std::string& error);
    // The off-screen picture as a plain framebuffer to read from (multisamples resolved).
    GLuint Resolve();
    void ReleaseOffscreen();
    GLuint Target() const { return framebuffer; }
    int Width() const { return framebuffer ? offscreenWidth : windowWidth; }
    int Height() const { return framebuffer ? offscreenHeight : windowHeight; }

    std::unique_ptr<GpuCache> cache;
    SceneRenderer scene;
    UiRenderer ui;
    RenderStats stats;
    std::string description;
    int windowWidth = 540, windowHeight = 960;
    int textureLimit = 0;
    bool debugLines = true;
    uint64_t frame = 0;

private:
    GLuint framebuffer = 0, colorBuffer = 0, depthBuffer = 0;
    GLuint resolveFramebuffer = 0, resolveColor = 0, resolveDepth = 0;
    int offscreenWidth = 0, offscreenHeight = 0;
    std::vector<Camera*> cameras;
};

}  // namespace qf::internal
