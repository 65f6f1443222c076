// The off-screen render fixture.
#include "tests/engine/render/RenderFixture.h"

#include <cstdlib>

#include "engine/camera/Screen.h"
#include "engine/render/Lighting.h"

// Mesa and the X libraries keep a few allocations for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libX11\n"
           "leak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL\nleak:libGLdispatch\n";
}

namespace qf::testing {

void RenderTest::SetUp() {
    Screen::Reset();
    RenderSettings::Reset();
    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    options.multisamples = 0;
    std::string error;
    window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no GL context can be had: " << error;
    render = RenderSystem::Install(*engine, error);
    if (!render) GTEST_SKIP() << "no renderer on this context: " << error;
    ASSERT_TRUE(render->SetOffscreenTarget(kWidth, kHeight, error)) << error;
}

void RenderTest::TearDown() {
    if (render) {
        render->ReleaseContext();
        engine->RemoveSystem(render);
        render = nullptr;
    }
    EngineTest::TearDown();
    window.reset();
    Screen::Reset();
    RenderSettings::Reset();
}

Image8 RenderTest::Frame() {
    engine->StepFrames(1);
    return render->ReadPixels();
}

Color RenderTest::PixelAt(const Image8& image, Vector2 p) {
    int x = std::clamp(int(p.x), 0, image.width - 1);
    int y = std::clamp(image.height - 1 - int(p.y), 0, image.height - 1);
    const uint8_t* px = image.At(x, y);
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
}

void RenderTest::Dump(const Image8& image, const std::string& name) {
    const char* dir = std::getenv("QF_RENDER_DUMP");
    if (!dir) return;
    std::string error;
    WritePng(std::string(dir) + "/" + name + ".png", image, error);
}

}  // namespace qf::testing
