// The camera rigs, the screen-shape adaptation, the on-screen test and the tuning panels.
#include "engine/camera/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "game/player/CameraEx.h"
#include "game/player/CameraFollow.h"
#include "game/player/DampingController.h"
#include "game/player/SimpleCameraFollow.h"
#include "game/player/zoom.h"
#include "tests/game/player/HeroHarness.h"

namespace quiverfall::testing {
namespace {

class CameraTest : public HeroTest {
protected:
    // The screen size is global, so a test that sets a tall phone would otherwise pass its shape
    // on to the tests after it.
    void TearDown() override {
        qf::Screen::Reset();
        HeroTest::TearDown();
    }
};

TEST_F(CameraTest, ZoomStepsWithinNineAndWrapsToZeroPastIt) {
    qf::GameObject* rig = Make("Rig");
    auto* camera = rig->AddComponent<qf::VirtualCamera>();
    auto* panel = Make("Panel")->AddComponent<zoom>();
    panel->vcam = camera;
    struct Step {
        float from;
        bool up;
        float to;
    };
    // Nine is the last value on either side. A step past it lands on zero and not on the opposite
    // end: 9 up gives 0, and so does -9 down.
    for (Step s : {Step{8, true, 9}, Step{9, true, 0}, Step{-9, false, 0}, Step{-8, false, -9}, Step{0, false, -1}}) {
        panel->xvalue = s.from;
        // The argument picks the axis, true for x and false for y.
        s.up ? panel->incre(true) : panel->decre(true);
        EXPECT_EQ(panel->xvalue, s.to) << s.from;
        // The camera's offset follows within the same call; no frame is stepped in between.
        EXPECT_EQ(camera->body.shoulderOffset.x, s.to);
    }
    panel->yvalue = 2;
    panel->incre(false);
    // Only y moves, from 2 to 3. The x offset keeps the -1 left by the last step of the table.
    EXPECT_EQ(camera->body.shoulderOffset, qf::Vector3(panel->xvalue, 3, 0));
}

TEST_F(CameraTest, TuningPanelsActOnTheLiveVirtualCameraWhenTheyNameNone) {
    // The scene's one virtual camera. Neither panel below is given a camera, so both have to find
    // this one themselves.
    auto* live = Make("Rig")->AddComponent<qf::VirtualCamera>();
    qf::GameObject* panel = Make("Panel");
    auto slider = [&](float v) {
        auto* s = Make("Slider", panel->transform)->AddComponent<qf::Slider>();
        // The maximum is raised first, so that a value such as 33 lies within the range when it is
        // set.
        s->SetMaxValue(100);
        s->SetValue(v);
        return s;
    };
    auto* lens = panel->AddComponent<zoom>();
    lens->myslider = slider(33);
    auto* damping = panel->AddComponent<DampingController>();
    damping->X = slider(1);
    damping->Y = slider(2);
    damping->Z = slider(3);
    damping->Zvalue = Make("Z", panel->transform)->AddComponent<qf::Text>();
    // No panel method is called by hand: the slider values reach the camera during these frames.
    engine->StepFrames(2);
    EXPECT_EQ(live->lens.fieldOfView, 33);
    EXPECT_EQ(live->body.damping, qf::Vector3(1, 2, 3));
    EXPECT_EQ(damping->Zvalue->text, "3");
}

TEST_F(CameraTest, ATallPhoneScalesTheProjectionByItsShapeAndAResizeAdaptsTheNextFrame) {
    qf::Screen::SetSize(1080, 2400);
    qf::GameObject* object = Make("Camera");
    object->AddComponent<qf::Camera>();
    auto* adjuster = object->AddComponent<qf::ProjectionAdjuster>();
    // Added after the camera and the adjuster, because it adapts the projection as soon as it is
    // added: the checks below run before any frame.
    auto* follow = object->AddComponent<SimpleCameraFollow>();
    EXPECT_EQ(SimpleCameraFollow::Instance.Get(), follow);
    // 1080 / 2400 is 0.45, and 0.45 / 0.562 is about 0.8. Both axes get the same factor, so the
    // picture is not stretched.
    EXPECT_NEAR(follow->aspectRatioDifference, 0.8f, 0.005f);
    EXPECT_NEAR(adjuster->aspectScale.x, 0.8f, 0.005f);
    EXPECT_NEAR(adjuster->aspectScale.y, 0.8f, 0.005f);
    qf::Screen::SetSize(1080, 1920);
    engine->StepFrames(1);
    EXPECT_NEAR(adjuster->aspectScale.x, 0.5625f / 0.562f, 0.002f);
}

TEST_F(CameraTest, SimpleFollowStaysAboveAndBehindAndStopsFollowingSidewaysAfterHalfASecond) {
    qf::GameObject* followed = Make("Hero");
    qf::GameObject* object = Make("Camera");
    object->transform->SetEulerAngles({50, 0, 0});
    auto* follow = object->AddComponent<SimpleCameraFollow>();
    follow->target = followed->transform;
    engine->StepFrames(1);
    followed->transform->SetPosition({2, 0, 5});
    engine->StepFrames(1);
    // The camera keeps an offset of (0, 30, -30) from its target, so a hero at (2, 0, 5) puts it
    // at (2, 30, -25). The tilt of 50 degrees is left alone.
    EXPECT_EQ(object->transform->GetPosition(), qf::Vector3(2, 30, -25));
    EXPECT_NEAR(object->transform->GetEulerAngles().x, 50, 0.01f);
    Run(0.6f);
    followed->transform->SetPosition({6, 1, 9});
    engine->StepFrames(1);
    // Past the half second x stays at 2 although the hero went to 6, while height and depth still
    // follow: 1 + 30 = 31 and 9 - 30 = -21.
    EXPECT_EQ(object->transform->GetPosition(), qf::Vector3(2, 31, -21));
}

TEST_F(CameraTest, CameraFollowClosesAnEighthOfTheGapPerFrameAndDoesNothingWithoutATarget) {
    qf::GameObject* rig = Make("Rig");
    rig->transform->SetPosition({1, 2, 3});
    auto* follow = rig->AddComponent<CameraFollow>();
    engine->StepFrames(5);
    EXPECT_EQ(rig->transform->GetPosition(), qf::Vector3(1, 2, 3));
    qf::GameObject* followed = Make("Hero");
    followed->transform->SetPosition({9, 2, 3});
    follow->target = followed->transform;
    engine->StepFrames(1);
    // The gap along x is 9 - 1 = 8, and one eighth of it moves the rig from 1 to 2.
    EXPECT_NEAR(rig->transform->GetPosition().x, 2, 1e-4f);
}

TEST_F(CameraTest, IsObjectVisibleWhenTheRenderersBoxMeetsTheView) {
    qf::GameObject* eye = Make("Camera");
    auto* camera = eye->AddComponent<qf::Camera>();
    auto box = [&](qf::Vector3 at) {
        return qf::CreatePrimitive(qf::PrimitiveType::Box, nullptr, nullptr, "Box", at, qf::Vector3(1))
            ->GetComponent<qf::MeshRenderer>();
    };
    engine->StepFrames(1);
    // The boxes are tested as soon as they are made, with no frame between, so the answer cannot
    // depend on what was last drawn.
    EXPECT_TRUE(CameraEx::IsObjectVisible(*camera, *box({0, 0, 10})));
    EXPECT_FALSE(CameraEx::IsObjectVisible(*camera, *box({0, 0, -10})));
    // In front of the camera but 60 to the side at a depth of 10, about 80 degrees off the line of
    // sight.
    EXPECT_FALSE(CameraEx::IsObjectVisible(*camera, *box({60, 0, 10})));
}

}  // namespace
}  // namespace quiverfall::testing
