// The render service: installs the renderer on the current GL context and draws each frame.
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/camera/Screen.h"
#include "engine/core/Engine.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/ViewBridge.h"
#include "engine/render/internal/RendererCore.h"

namespace qf {

// Every call here is passed on to a single RendererCore. The constructor only makes a placeholder
// core; Install swaps in one whose Init has succeeded on the current context, and ReleaseContext
// leaves the pointer null. The drawing, sizing and query methods therefore test the core first and
// fall back to doing nothing, an error or an empty result. Screen is kept at the size of whatever
// is being drawn into, the window or the off-screen target.
RenderSystem::RenderSystem() : core(std::make_unique<internal::RendererCore>()) {}
RenderSystem::~RenderSystem() {
    // The release callback holds a reference to this object, so it must be gone before the object
    // is. An id of 0 means none is registered, as after ReleaseContext.
    if (releaseId) AppEvents::RemoveResourceRelease(releaseId);
    if (core) DebugDraw::SetCollecting(false);
}

// Init runs on a separate core before the service exists, so a failure leaves the engine with no
// render system. A second call returns the first system and does not touch the error.
RenderSystem* RenderSystem::Install(Engine& engine, std::string& error) {
    if (auto* existing = engine.GetSystem<RenderSystem>()) return existing;
    auto probe = std::make_unique<internal::RendererCore>();
    if (!probe->Init(error)) return nullptr;
    RenderSystem& system = engine.EmplaceService<RenderSystem>();
    system.core = std::move(probe);
    system.core->windowWidth = Screen::Width();
    system.core->windowHeight = Screen::Height();
    ConnectViewToUi(engine);
    DebugDraw::SetCollecting(true);
    // Meshes and textures no renderer drew lately leave the GPU when the platform asks.
    system.releaseId = AppEvents::AddResourceRelease([&system] {
        if (system.core) system.core->cache->Sweep(system.core->frame, 0);
    });
    return &system;
}

void RenderSystem::Draw() {
    if (drawEveryFrame) RenderFrame();
}

void RenderSystem::RenderFrame() {
    if (!core) return;
    core->debugLines = drawDebugLines;
    core->Frame();
}

// A window reported as 0 by 0 is stored as 1 by 1. While an off-screen target is set, the new size
// is only remembered and Screen keeps the target's size.
void RenderSystem::SetWindowSize(int width, int height) {
    if (!core) return;
    core->windowWidth = std::max(width, 1);
    core->windowHeight = std::max(height, 1);
    if (!core->Target()) Screen::SetSize(core->windowWidth, core->windowHeight);
}

bool RenderSystem::SetOffscreenTarget(int width, int height, std::string& error, int multisamples) {
    if (!core) {
        error = "the renderer has no GL context";
        return false;
    }
    if (!core->SetOffscreen(width, height, multisamples, error)) return false;
    // The size is read back from the core instead of taken from the arguments, because 0, 0 stands
    // for the window.
    Screen::SetSize(TargetWidth(), TargetHeight());
    return true;
}

int RenderSystem::TargetWidth() const {
    return core ? core->Width() : 0;
}
int RenderSystem::TargetHeight() const {
    return core ? core->Height() : 0;
}

Image8 RenderSystem::ReadPixels() {
    Image8 image;
    if (!core) return image;
    image.width = TargetWidth();
    image.height = TargetHeight();
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    glFinish();  // every draw of the frame has landed before it is read
    glBindFramebuffer(GL_READ_FRAMEBUFFER, core->Resolve());
    // With a pack alignment of 8, rows of an odd width would be padded; 1 keeps each row at
    // exactly width * 4 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> bottomUp(image.rgba.size());
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    const size_t row = size_t(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::copy_n(&bottomUp[size_t(image.height - 1 - y) * row], row, &image.rgba[size_t(y) * row]);
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;  // the picture is opaque
    return image;
}

void RenderSystem::ReleaseContext() {
    if (releaseId) AppEvents::RemoveResourceRelease(releaseId);
    // Zeroed so that the destructor does not remove the same callback again.
    releaseId = 0;
    core.reset();
    DebugDraw::SetCollecting(false);
}

const RenderStats& RenderSystem::Stats() const {
    // Static, because the caller gets a reference that has to outlive this call.
    static const RenderStats none;
    return core ? core->stats : none;
}

const std::string& RenderSystem::ContextDescription() const {
    static const std::string none = "no context";
    return core ? core->description : none;
}

bool RenderSystem::LoadFonts(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    if (!core) {
        error = "the renderer has no GL context";
        return false;
    }
    return core->ui.LoadFonts(regularPath, boldPath, error);
}

}  // namespace qf
