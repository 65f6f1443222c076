// An engine with an off-screen GL context and the renderer installed, for tests that look at
// pixels. Tests skip (naming the reason) when no GL context can be had.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/window/Window.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {

class RenderTest : public EngineTest {
protected:
    static constexpr int kWidth = 270;
    static constexpr int kHeight = 480;

    void SetUp() override;
    void TearDown() override;

    // Draws one frame (stepping the engine one frame) and reads it back.
    Image8 Frame();
    // The pixel at a screen point given with the engine's bottom-left origin.
    static Color PixelAt(const Image8& image, Vector2 screenPoint);
    // Writes the picture to $QF_RENDER_DUMP/<name>.png when that variable is set (for a look).
    static void Dump(const Image8& image, const std::string& name);

    std::unique_ptr<Window> window;
    RenderSystem* render = nullptr;
};

}  // namespace qf::testing
