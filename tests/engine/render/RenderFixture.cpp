// The off-screen render fixture.
#include "tests/engine/render/RenderFixture.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>

#include "engine/camera/Screen.h"
#include "engine/render/Lighting.h"

// Mesa and the X libraries keep a few allocations for the whole process; they are not ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:swrast_dri\nleak:libgallium\nleak:libLLVM\nleak:libX11\n"
           "leak:libxcb\nleak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL\nleak:libGLdispatch\n";
}

namespace qf::testing {

namespace {
// Mesa unloads its driver when the last context goes; leaks it keeps for the process would then
// be reported without names, past any suppression. Opening a context once and pinning every
// graphics library keeps them loaded (and named) for the whole test run.
class PinGraphicsLibraries : public ::testing::Environment {
public:
    void SetUp() override {
        WindowOptions options;
        options.offscreen = true;
        options.width = options.height = 16;
        std::string error;
        auto window = Window::Create(options, error);
        if (!window) return;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void*) {
                const char* name = info->dlpi_name;
                for (const char* part : {"dri", "mesa", "gallium", "LLVM", "GL", "EGL", "glapi", "X11", "xcb", "SDL2"})
                    if (name && *name && std::strstr(name, part)) {
                        dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                        break;
                    }
                return 0;
            },
            nullptr);
    }
};
const auto* pinned = ::testing::AddGlobalTestEnvironment(new PinGraphicsLibraries);
}  // namespace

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
