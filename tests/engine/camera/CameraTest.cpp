// The camera's frustum test, its world and screen conversions, the main camera lookup and the
// projection adjuster's aspect scale.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Places cameras in an empty test scene and checks what they see and how they convert points
// between world, viewport and screen. Most expectations follow from the camera's own position and
// axes, so they hold without the projection matrix being spelled out. The projection adjuster is
// tested through the same conversions, by comparing a point or a view edge before and after a
// change. The screen's size is shared static state that the camera reads for its shape, so the
// fixture resets it around every test.
class CameraTest : public EngineTest {
protected:
    CameraTest() { Screen::Reset(); }
    // Without this reset, a size or listener set by one test could reach whichever test runs next.
    ~CameraTest() override { Screen::Reset(); }

    // A camera at the origin looking along +Z.
    Camera* MakeCamera(bool orthographic = false, const std::string& tag = "MainCamera") {
        GameObject* o = Make("Camera");
        o->tag = tag;
        auto* c = o->AddComponent<Camera>();
        c->orthographic = orthographic;
        // The box cases depend on these planes: a box centred at z = 150 lies past 100, while one
        // centred at 100 straddles the far plane.
        c->nearClipPlane = 0.5f;
        c->farClipPlane = 100;
        return c;
    }
};

// The expected visibility is stored once and must hold for both projections.
struct BoxCase {
    const char* name;
    Aabb box;
    bool visible;
};

// Combine crosses the eight boxes with the two projections, which gives 16 tests.
class BoxInFrustum : public CameraTest, public ::testing::WithParamInterface<std::tuple<BoxCase, bool>> {};

TEST_P(BoxInFrustum, IsVisibleOnlyWhenPartlyInside) {
    const auto& [c, orthographic] = GetParam();
    Camera* camera = MakeCamera(orthographic);
    EXPECT_EQ(camera->IsVisible(c.box), c.visible);
}

INSTANTIATE_TEST_SUITE_P(
    , BoxInFrustum,
    ::testing::Combine(::testing::Values(BoxCase{"Inside", {{0, 0, 10}, {1, 1, 1}}, true},
                                         BoxCase{"Behind", {{0, 0, -10}, {1, 1, 1}}, false},
                                         BoxCase{"FarLeft", {{-200, 0, 10}, {1, 1, 1}}, false},
                                         BoxCase{"BeyondFar", {{0, 0, 150}, {1, 1, 1}}, false},
                                         BoxCase{"AcrossNearPlane", {{0, 0, 0}, {1, 1, 1}}, true},
                                         BoxCase{"AcrossFarPlane", {{0, 0, 100}, {1, 1, 5}}, true},
                                         BoxCase{"AcrossLeftSide", {{-3, 0, 10}, {1.5f, 1, 1}}, true},
                                         BoxCase{"JustOutsideTop", {{0, 30, 10}, {1, 1, 1}}, false}),
                       ::testing::Bool()),
    [](const auto& info) {
        // The suffix keeps the two runs of a box apart, as in BehindOrthographic. Test names may
        // hold only letters, digits and underscores, so the parts are joined without a space.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Orthographic" : "Perspective");
    });

TEST_F(CameraTest, ViewCentreMapsToScreenCentre) {
    for (bool orthographic : {false, true}) {
        Camera* camera = MakeCamera(orthographic);
        camera->transform->SetPosition({3, 8, -6});
        camera->transform->SetEulerAngles({35, 20, 0});
        // A point straight ahead lands on the screen centre whatever the camera's rotation. Its
        // screen z is the depth along the view direction, here 12, and not a value from 0 to 1.
        Vector3 ahead = camera->transform->GetPosition() + camera->transform->Forward() * 12.0f;
        Vector3 screen = camera->WorldToScreenPoint(ahead);
        EXPECT_NEAR(screen.x, Screen::Width() / 2.0f, 1e-2f);
        EXPECT_NEAR(screen.y, Screen::Height() / 2.0f, 1e-2f);
        EXPECT_NEAR(screen.z, 12.0f, 1e-3f);
        // Removes this pass's camera at once, so the next pass starts without it.
        engine->DestroyImmediate(camera->gameObject);
    }
}

TEST_F(CameraTest, ScreenPointsRoundTripAndRightIsRight) {
    Camera* camera = MakeCamera();
    camera->transform->SetPosition({1, 2, 3});
    camera->transform->SetEulerAngles({10, 30, 0});
    Vector3 world{4, 1, 15};
    Vector3 screen = camera->WorldToScreenPoint(world);
    // The depth in screen.z makes the way back possible, since x and y alone fix a line and not a
    // point.
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f);

    Vector3 rightOfCentre =
        camera->transform->GetPosition() + camera->transform->Forward() * 10.0f + camera->transform->Right() * 2.0f;
    EXPECT_GT(camera->WorldToScreenPoint(rightOfCentre).x, Screen::Width() / 2.0f);
    Vector3 above = camera->transform->GetPosition() + camera->transform->Forward() * 10.0f + camera->transform->Up();
    // A point above the axis gets a larger y, so screen y grows upwards from the bottom.
    EXPECT_GT(camera->WorldToScreenPoint(above).y, Screen::Height() / 2.0f);

    // Converting to Vector2 drops the depth. The ray must still pass through the world point: a
    // dot product near 1 means that its unit direction and the direction from its own origin to
    // the point agree.
    Ray ray = camera->ScreenPointToRay(Vector2(screen));
    Vector3 toWorld = math::Normalized(world - ray.origin);
    EXPECT_NEAR(glm::dot(ray.direction, toWorld), 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheTaggedOneAndDisabledCamerasAreNotFound) {
    Camera* other = MakeCamera(false, "Untagged");
    Camera* main = MakeCamera(false, "MainCamera");
    // The untagged camera was made first, so the tag decides here and not the order of creation.
    EXPECT_EQ(Camera::Main(), main);
    main->gameObject->SetActive(false);
    // With the tagged camera's object inactive, the lookup falls back to an enabled camera without
    // the tag.
    EXPECT_EQ(Camera::Main(), other);
    // Disabling the component is enough to hide a camera from the lookup, even though its object
    // stays active.
    other->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(CameraTest, AspectScaleForATallPhoneScalesTheReferenceDown) {
    Vector2 base{1.2f, 0.9f};
    Vector2 s = ProjectionAdjuster::AspectScaleFor(base, 0.562f, 1080, 2400);
    // 1080 / 2400 is 0.45, and 0.45 / 0.562 is about 0.8007, so the base (1.2, 0.9) becomes about
    // (0.961, 0.721).
    float expected = (1080.0f / 2400.0f) / 0.562f;
    EXPECT_NEAR(s.x, base.x * expected, 1e-5f);
    EXPECT_NEAR(s.y, base.y * expected, 1e-5f);
    EXPECT_NEAR(expected, 0.8007f, 1e-3f);
    // The reference shape keeps the base scale.
    Vector2 same = ProjectionAdjuster::AspectScaleFor(base, 0.5625f, 900, 1600);
    EXPECT_NEAR(same.x, base.x, 1e-5f);
}

TEST_F(CameraTest, ProjectionAdjusterScalesWhatTheCameraShows) {
    Camera* camera = MakeCamera();
    Vector3 point{2, 1, 10};
    Vector3 plain = camera->WorldToViewportPoint(point);
    auto* adjuster = camera->gameObject->AddComponent<ProjectionAdjuster>();
    adjuster->aspectScale = {0.8f, 0.8f};
    Vector3 scaled = camera->WorldToViewportPoint(point);
    // Viewport coordinates have their centre at 0.5, so the scale applies to the distance from
    // there: at 0.8, a point at 0.6 would move to 0.58.
    EXPECT_NEAR(scaled.x - 0.5f, (plain.x - 0.5f) * 0.8f, 1e-5f);
    EXPECT_NEAR(scaled.y - 0.5f, (plain.y - 0.5f) * 0.8f, 1e-5f);
    adjuster->SetEnabled(false);
    EXPECT_NEAR(camera->WorldToViewportPoint(point).x, plain.x, 1e-6f);
}

TEST_F(CameraTest, AdjusterKeepingTheReferenceWidthShowsTheSameWidthOnTallerScreens) {
    Camera* camera = MakeCamera();
    camera->fieldOfView = 50;
    auto* adjuster = camera->gameObject->AddComponent<ProjectionAdjuster>();
    adjuster->keepReferenceWidth = true;
    // The world x at the right edge of the view, 10 units ahead.
    auto rightEdge = [&] {
        // The size is read anew on each call, so the same lambda measures whichever screen is set
        // at the time.
        return camera->ScreenToWorldPoint({float(Screen::Width()), Screen::Height() * 0.5f, 10}).x;
    };
    auto topEdge = [&] { return camera->ScreenToWorldPoint({Screen::Width() * 0.5f, float(Screen::Height()), 10}).y; };
    // These two measurements at 1080 by 1920 are the reference for the sizes that follow.
    Screen::SetSize(1080, 1920);
    const float width = rightEdge(), height = topEdge();
    for (auto [w, h] : {std::pair{1080, 2400}, std::pair{720, 1600}, std::pair{1080, 2520}}) {
        Screen::SetSize(w, h);
        EXPECT_NEAR(rightEdge(), width, 1e-3f) << w << "x" << h;
        // The half height grows with the screen's height-to-width ratio: by 1.25 for 1080x2400 and
        // 720x1600 and by about 1.31 for 1080x2520, all above the 1.1 asked for.
        EXPECT_GT(topEdge(), height * 1.1f) << w << "x" << h;  // more above and below
    }
    Screen::SetSize(1600, 900);  // wider than the reference: the height stays, the sides grow
    EXPECT_NEAR(topEdge(), height, 1e-3f);
    // The aspect goes from 0.5625 to about 1.78, so the sides reach roughly 3.2 times as far.
    EXPECT_GT(rightEdge(), width * 2);
}

TEST_F(CameraTest, ScreenSizeChangesReachListenersOnce) {
    std::vector<std::pair<int, int>> heard;
    ListenerId id = Screen::AddChangeListener([&](int w, int h) { heard.emplace_back(w, h); });
    Screen::SetSize(1080, 2400);
    Screen::SetSize(1080, 2400);
    // Sizes below 1 are raised to 1, so this is heard as 1 by 1. The repeated size above and the
    // size set after removal are not heard, which leaves two entries.
    Screen::SetSize(0, -5);
    Screen::RemoveChangeListener(id);
    Screen::SetSize(10, 10);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(1080, 2400));
    EXPECT_EQ(heard[1], std::make_pair(1, 1));
    EXPECT_NEAR(Screen::AspectRatio(), 1.0f, 1e-6f);
}

TEST_F(CameraTest, CameraFollowsTheScreenShapeUnlessItsAspectIsFixed) {
    Camera* camera = MakeCamera();
    Screen::SetSize(1000, 500);
    EXPECT_FLOAT_EQ(camera->Aspect(), 2.0f);
    // Until this is set the aspect follows the screen, 1000 / 500 = 2; afterwards the camera's own
    // value wins.
    camera->aspect = 0.5f;
    EXPECT_FLOAT_EQ(camera->Aspect(), 0.5f);
}

}  // namespace
}  // namespace qf::testing
