// One frame of drawing: every camera in depth order, then the UI, then housekeeping.
#include "engine/render/internal/RendererCore.h"

#include <algorithm>
#include <chrono>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/DebugDraw.h"
#include "engine/ui/UiSystem.h"

namespace qf::internal {

namespace {
// The graphics memory the driver admits to, in MB, or 0 when it says nothing (Mesa does not).
int GraphicsMemoryMB() {
    if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
        return kilobytes / 1024;
    }
    if (epoxy_has_gl_extension("GL_ATI_meminfo")) {
        GLint free[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free);
        return free[0] / 1024;
    }
    return 0;
}
}  // namespace

bool RendererCore::Init(std::string& error) {
    if (!gl::HasRequiredVersion(description)) {
        error = "OpenGL 3.3 core or OpenGL ES 3.0 is needed; the context offers " + description;
        return false;
    }
    if (int mb = GraphicsMemoryMB(); mb > 0) DeviceInfo::SetMeasuredGraphicsMemoryMB(mb);
    cache = std::make_unique<GpuCache>();
    if (!scene.Init(error) || !ui.Init(error)) return false;
    cameras.reserve(8);
    return true;
}

RendererCore::~RendererCore() { ReleaseOffscreen(); }

bool RendererCore::SetOffscreen(int width, int height, std::string& error) {
    ReleaseOffscreen();
    if (width <= 0 || height <= 0) return true;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width > maxSize || height > maxSize) {
        error = "off-screen size " + std::to_string(width) + " x " + std::to_string(height) +
                " is above this GPU's limit of " + std::to_string(maxSize);
        return false;
    }
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colorBuffer);
    glGenRenderbuffers(1, &depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "off-screen target is incomplete (status " + std::to_string(status) + ")";
        ReleaseOffscreen();
        return false;
    }
    offscreenWidth = width;
    offscreenHeight = height;
    return true;
}

void RendererCore::ReleaseOffscreen() {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    framebuffer = colorBuffer = depthBuffer = 0;
}

void RendererCore::Frame() {
    auto start = std::chrono::steady_clock::now();
    stats = {};
    ++frame;
    const int width = Width(), height = Height();
    textureLimit = QualitySettings::TextureLimit();
    DebugDraw::EmitOverlays();

    cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    if (cameras.empty() || cameras.front()->clearFlags != CameraClear::Color) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Camera* main = Camera::Main();
    for (Camera* c : cameras)
        scene.Render(*c, width, height, framebuffer, *cache, frame, textureLimit, debugLines && c == main, stats);

    if (Engine::Exists())
        if (UiSystem* uiSystem = Engine::Current().GetSystem<UiSystem>()) {
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, width, height);
            ui.Render(uiSystem->CollectDrawList(), width, height, stats);
        }
    DebugDraw::ClearLines();
    if (frame % 600 == 0) cache->Sweep(frame);
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qf::internal
