// A change of screen size reaches the cameras and the canvases alike, with or without a
// renderer, and the UI pins elements over scene objects through the main camera.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/ViewBridge.h"
#include "engine/ui/Ui.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

class ViewBridgeTest : public EngineTest {
protected:
    ViewBridgeTest() { Screen::Reset(); }
    ~ViewBridgeTest() override { Screen::Reset(); }
};

TEST_F(ViewBridgeTest, ResizeReachesCameraAndCanvas) {
    ConnectViewToUi(*engine);
    GameObject* cam = Make("Main Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    GameObject* canvasObject = Make("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vector2(Screen::kDefaultWidth, Screen::kDefaultHeight));

    Screen::SetSize(1080, 2400);  // a phone turned upright
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vector2(1080, 2400));
    EXPECT_NEAR(camera->Aspect(), 0.45f, 1e-5f);
    EXPECT_NEAR(canvas->CanvasSize().x / canvas->CanvasSize().y, 0.45f, 1e-3f);

    Screen::SetSize(2400, 1080);  // and on its side
    EXPECT_EQ(UiSystem::Get().ScreenSize(), Vector2(2400, 1080));
    EXPECT_NEAR(camera->Aspect(), 2400.0f / 1080.0f, 1e-4f);
}

TEST_F(ViewBridgeTest, UiWorldToScreenGoesThroughTheMainCamera) {
    ConnectViewToUi(*engine);
    GameObject* cam = Make("Main Camera");
    cam->tag = "MainCamera";
    Camera* camera = cam->AddComponent<Camera>();
    cam->transform->SetPosition({0, 10, -10});
    cam->transform->LookAt({0, 0, 0});
    Vector3 viaUi = UiSystem::Get().WorldToScreen({1, 0, 2});
    Vector3 direct = camera->WorldToScreenPoint({1, 0, 2});
    EXPECT_NEAR(glm::distance(viaUi, direct), 0.0f, 1e-4f);
    EXPECT_NEAR(UiSystem::Get().WorldToScreen({0, 0, 0}).x, Screen::Width() / 2.0f, 1e-3f);
}

}  // namespace
}  // namespace qf::testing
