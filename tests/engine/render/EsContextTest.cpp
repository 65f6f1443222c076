// The shaders are written for OpenGL ES 3.0 as well as OpenGL 3.3: on an ES 3.0 context (the
// phone's) the renderer builds every program and draws the same lit scene and UI.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/platform/window/Window.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

class EsContextTest : public EngineTest {
protected:
    ~EsContextTest() override { Screen::Reset(); }
};

TEST_F(EsContextTest, RendererDrawsOnAnEs3Context) {
    WindowOptions options;
    options.offscreen = true;
    options.openGlEs = true;
    options.multisamples = 0;
    std::string error;
    auto window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << error;
    RenderSystem* render = RenderSystem::Install(*engine, error);
    ASSERT_NE(render, nullptr) << error;
    EXPECT_NE(render->ContextDescription().find("OpenGL ES"), std::string::npos) << render->ContextDescription();
    ASSERT_TRUE(render->SetOffscreenTarget(64, 64, error)) << error;

    GameObject* cam = Make("Main Camera");
    cam->tag = "MainCamera";
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0, 0, 1, 1};
    cam->transform->SetPosition({0, 0, -4});
    Make("Sun")->AddComponent<Light>()->transform->SetForward({0.3f, -0.5f, 1});
    CreatePrimitive(PrimitiveType::Sphere, std::make_shared<Material>("Ball", Color{1, 1, 1}), nullptr, "Ball",
                    Vector3(0), Vector3(2));
    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    auto* label = Make("Label", canvas->transform)->AddComponent<Text>();
    label->text = "ES";

    engine->StepFrames(1);
    Image8 image = render->ReadPixels();
    const uint8_t* centre = image.At(32, 32);
    const uint8_t* corner = image.At(1, 1);
    EXPECT_GT(centre[0], 100);  // the lit ball, not the blue background
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(corner[0], 0);
    EXPECT_GE(render->Stats().drawCalls, 3);  // shadow, lit and UI passes all ran
    render->ReleaseContext();
    engine->RemoveSystem(render);
}

}  // namespace
}  // namespace qf::testing
