// The renderer: draws the scene (every mesh renderer, lit by the main light with its shadow
// map, ambient light and fog) from each enabled camera in depth order, then the UI canvases
// and the debug lines, into the window or an off-screen target. Renderers that share a mesh
// and texture are drawn together in one instanced call, so a full level takes a few dozen
// draw calls. It needs a current OpenGL 3.3 core (or OpenGL ES 3.0) context. Texture quality
// and anisotropic filtering follow QualitySettings.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"

namespace qf {

class Engine;

// Makes mesh renderers, the light and pose drivers known to templates, with their fields.
// Called once by the program at start.
void RegisterRenderTypes();

namespace internal {
class RendererCore;
}

// What the last frame cost.
struct RenderStats {
    int drawCalls = 0;
    int instances = 0;        // mesh instances drawn in the camera passes
    int shadowInstances = 0;  // drawn into the shadow map
    int culled = 0;           // renderers outside every camera's view
    int uiQuads = 0;
    int triangles = 0;
    double cpuMilliseconds = 0;  // time spent issuing the frame (not waiting for the GPU)
    // The part of it spent inside the draw calls themselves. A software driver (Mesa's
    // llvmpipe) shades vertices there, on this thread; a GPU driver only queues the call.
    double drawCallMilliseconds = 0;
    // Our own work without any GL call: culling, batching, the instance data, the UI's quads.
    double prepareMilliseconds = 0;
};

// Pixels read back from the target: rows from the top, 4 bytes (RGBA) per pixel.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // The pixel at x, y counted from the top-left corner.
    const uint8_t* At(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
};

class RenderSystem final : public EngineSystem {
public:
    // Adds a renderer for the current GL context to the engine. Null, with `error` naming what
    // the context offers, when it is older than OpenGL 3.3 / ES 3.0 or a shader will not build.
    static RenderSystem* Install(Engine& engine, std::string& error);
    ~RenderSystem() override;

    // Last in the drawing phase, after the cameras have moved.
    int Order() const override { return 1000; }
    // Draws a frame unless drawing is switched off.
    void Draw() override;

    // Draws the frame now, whatever `drawEveryFrame` says.
    void RenderFrame();
    // Off: frames are stepped without drawing (a screenshot draws only its last frame).
    bool drawEveryFrame = true;

    // The window's drawable size, in pixels; the screen size follows it.
    void SetWindowSize(int width, int height);
    // Draws into an off-screen target of this size instead of the window (0, 0: the window),
    // with this many samples per pixel (smoothed edges as the window's own framebuffer has).
    bool SetOffscreenTarget(int width, int height, std::string& error, int multisamples = 0);
    int TargetWidth() const;
    int TargetHeight() const;
    // The last drawn frame of the target.
    Image8 ReadPixels();

    // Frees every GL object while the context is still current; the system draws nothing
    // afterwards (the window closing, a screenshot done).
    void ReleaseContext();
    // Debug lines over the scene (the F1 panel's overlays feed them).
    bool drawDebugLines = true;

    const RenderStats& Stats() const;
    // "OpenGL 4.5 (Core Profile) Mesa ... (llvmpipe ...)".
    const std::string& ContextDescription() const;

    // A font other than the default DejaVu Sans (regular, bold); false with `error` if unreadable.
    bool LoadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error);

    RenderSystem();  // use Install

private:
    std::unique_ptr<internal::RendererCore> core;
    uint64_t releaseId = 0;
};

// Writes RGBA pixels (rows from the top) to a PNG file; false with `error` naming the path.
bool WritePng(const std::string& path, const Image8& image, std::string& error);

}  // namespace qf
