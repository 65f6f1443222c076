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
    // Asking for this value without the extension would raise a GL error, hence the check first.
    // The answer is in kilobytes.
    if (gl::HasExtension("GL_NVX_gpu_memory_info")) {
        GLint kilobytes = 0;
        glGetIntegerv(GL_GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
        return kilobytes / 1024;
    }
    if (gl::HasExtension("GL_ATI_meminfo")) {
        // The query writes four integers, so the array needs all four even though only the first,
        // the free memory in the pool, is used. This is free memory rather than the card's total.
        GLint free[4] = {0, 0, 0, 0};
        glGetIntegerv(GL_TEXTURE_FREE_MEMORY_ATI, free);
        return free[0] / 1024;
    }
    return 0;
}
}  // namespace

// The version check comes first because everything after it relies on those GL features. When it
// fails, the cache and both passes have made no GL objects.
bool RendererCore::Init(std::string& error) {
    if (!gl::HasRequiredVersion(description)) {
        error = "OpenGL 3.3 core or OpenGL ES 3.0 is needed; the context offers " + description;
        return false;
    }
    if (int mb = GraphicsMemoryMB(); mb > 0) DeviceInfo::SetMeasuredGraphicsMemoryMB(mb);
    cache = std::make_unique<GpuCache>();
    if (!scene.Init(error) || !ui.Init(error)) return false;
    // Up to eight cameras can then be copied each frame without allocating.
    cameras.reserve(8);
    return true;
}

RendererCore::~RendererCore() {
    ReleaseOffscreen();
}

namespace {
// One colour and one depth renderbuffer of `samples` samples (0: plain) on a new framebuffer.
GLenum MakeTarget(int width, int height, int samples, GLuint& framebuffer, GLuint& color, GLuint& depth) {
    // The three names are written whatever the status is, so after an incomplete result the caller
    // still has to delete them.
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    // With 0 samples this equals plain renderbuffer storage, so one path serves both the drawn and
    // the resolved target.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return status;
}
}  // namespace

// The old target goes first, so every failure falls back to drawing in the window. A width or
// height of zero or less asks for exactly that and counts as success.
bool RendererCore::SetOffscreen(int width, int height, int samples, std::string& error) {
    ReleaseOffscreen();
    if (width <= 0 || height <= 0) return true;
    GLint maxSize = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    if (width > maxSize || height > maxSize) {
        error = "off-screen size " + std::to_string(width) + " x " + std::to_string(height) +
                " is above this GPU's limit of " + std::to_string(maxSize);
        return false;
    }
    samples = std::clamp(samples, 0, int(maxSamples));
    GLenum status = MakeTarget(width, height, samples, framebuffer, colorBuffer, depthBuffer);
    // A multisampled picture is drawn there and resolved into a plain one for reading.
    if (status == GL_FRAMEBUFFER_COMPLETE && samples > 0)
        status = MakeTarget(width, height, 0, resolveFramebuffer, resolveColor, resolveDepth);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        error = "off-screen target is incomplete (status " + std::to_string(status) + ")";
        // The status may come from either target. This deletes the first one as well when only the
        // resolve target is incomplete.
        ReleaseOffscreen();
        return false;
    }
    offscreenWidth = width;
    offscreenHeight = height;
    return true;
}

// Returns 0, the window, when no off-screen target is set. With multisampling it copies the colour
// at equal size, since such a blit cannot scale, and leaves the window's framebuffer bound.
GLuint RendererCore::Resolve() {
    if (!resolveFramebuffer) return framebuffer;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer);
    glBlitFramebuffer(0, 0, offscreenWidth, offscreenHeight, 0, 0, offscreenWidth, offscreenHeight, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return resolveFramebuffer;
}

void RendererCore::ReleaseOffscreen() {
    // A resolve target is only made after the main one, so this test covers both, and repeated
    // calls do nothing.
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colorBuffer);
    glDeleteRenderbuffers(1, &depthBuffer);
    if (resolveFramebuffer) {
        glDeleteFramebuffers(1, &resolveFramebuffer);
        glDeleteRenderbuffers(1, &resolveColor);
        glDeleteRenderbuffers(1, &resolveDepth);
    }
    // Zero is what switches Width(), Height() and Target() back to the window.
    framebuffer = colorBuffer = depthBuffer = 0;
    resolveFramebuffer = resolveColor = resolveDepth = 0;
}

// The statistics are reset first and then summed over the cameras and the UI. The frame number
// rises before any drawing, so the cache stamps entries with the current frame, starting at 1.
void RendererCore::Frame() {
    auto start = std::chrono::steady_clock::now();
    stats = {};
    ++frame;
    const int width = Width(), height = Height();
    textureLimit = QualitySettings::TextureLimit();
    // Overlays add their lines before the cameras run, because the scene pass reads the line list
    // while drawing.
    DebugDraw::EmitOverlays();

    // Sorting works on a copy, which leaves the order of Camera's own list alone. Lower depths
    // draw first and equal depths keep that list's order.
    cameras.assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
    // Insertion sort: stable, allocation-free, and there are only a few cameras.
    for (size_t i = 1; i < cameras.size(); ++i)
        for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j)
            std::swap(cameras[j], cameras[j - 1]);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    // Without a colour clear from the first camera, the target could still hold an earlier
    // picture, so it is cleared to black here.
    if (cameras.empty() || cameras.front()->clearFlags != CameraClear::Color) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    const Camera* main = Camera::Main();
    for (Camera* c : cameras)
        scene.Render(*c, width, height, framebuffer, *cache, frame, textureLimit, debugLines && c == main, stats);

    if (Engine::Exists())
        if (UiSystem* uiSystem = Engine::Current().GetSystem<UiSystem>()) {
            // The UI draws last, over all cameras, and sets its own target and viewport rather
            // than relying on what the scene pass left bound.
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glViewport(0, 0, width, height);
            ui.Render(uiSystem->CollectDrawList(), width, height, stats);
        }
    // Runs even when debugLines is off, otherwise undrawn lines would pile up from frame to frame.
    DebugDraw::ClearLines();
    // Something last drawn in frame 599 is freed at frame 1200, being 601 frames old. If last
    // drawn in frame 600 it is exactly 600 old there and stays until 1800.
    if (frame % 600 == 0) cache->Sweep(frame);
    stats.cpuMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace qf::internal
