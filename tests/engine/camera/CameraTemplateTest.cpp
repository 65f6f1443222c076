// Cameras and rigs written in templates: fields by name, the rig's parts as nested objects,
// follow targets as paths inside the copy, and problems that name the broken field.
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FieldProblems.h"

namespace qf::testing {
namespace {

// Camera rigs are loaded from JSON, instantiated, and checked first for the values written in the
// text and then for their effect once a frame has run. The camera types have to be registered
// before loading, which the fixture does for each test. Until that frame the camera holds its own
// authored lens; after it, the lens of the live rig.
class CameraTemplateTest : public EngineTest {
protected:
    CameraTemplateTest() { RegisterCameraTypes(); }
};

// The rig's target "Hero" is a sibling of "Iso", not its child, so the path is looked up from the
// top of the template. The culling mask 4294967263 is 0xFFFFFFDF, which is every bit but bit 5.
// The zero blend time lets the rig take over the camera in a single frame.
constexpr const char* kRig = R"({"name": "Cameras", "children": [
    {"name": "Main Camera", "tag": "MainCamera", "components": [
        {"type": "Camera", "orthographic": false, "fieldOfView": 50, "nearClipPlane": 0.5,
         "farClipPlane": 200, "depth": 2, "clearFlags": "DepthOnly", "backgroundColor": "#336699",
         "cullingMask": 4294967263},
        {"type": "CameraBrain", "defaultBlendSeconds": 0},
        {"type": "ProjectionAdjuster", "aspectScale": [0.8, 0.9]}]},
    {"name": "Hero", "position": [0, 0, 5]},
    {"name": "Iso", "rotation": [45, 0, 0], "components": [
        {"type": "VirtualCamera", "priority": 20, "follow": "Hero",
         "lens": {"fieldOfView": 35, "farClipPlane": 120},
         "body": {"damping": [0, 0, 0], "cameraDistance": 12, "followOffset": [0, 1, 0]},
         "noise": {"amplitudeGain": 0.5, "frequency": 4}}]}]})";

TEST_F(CameraTemplateTest, ACopyOfARigTemplateFollowsItsOwnTargetWithTheAuthoredLens) {
    TemplateResult rig = Resources::LoadFromText(kRig, "cameras.json");
    ASSERT_TRUE(rig) << rig.Error();
    GameObject* copy = engine->Instantiate(*rig.Get());
    GameObject* main = copy->transform->Find("Main Camera")->gameObject;
    Transform* hero = copy->transform->Find("Hero");
    Camera* camera = main->GetComponent<Camera>();
    VirtualCamera* iso = copy->transform->Find("Iso")->gameObject->GetComponent<VirtualCamera>();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(iso, nullptr);

    EXPECT_FALSE(camera->orthographic);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.5f);
    EXPECT_EQ(camera->depth, 2);
    EXPECT_EQ(camera->clearFlags, CameraClear::DepthOnly);
    // The last colour pair, 99 in hex, is 153, and 153 / 255 gives 0.6 for blue.
    EXPECT_NEAR(camera->backgroundColor.b, 0x99 / 255.0f, 1e-4f);
    EXPECT_EQ(camera->cullingMask, 0xFFFFFFDFu);
    EXPECT_EQ(main->GetComponent<ProjectionAdjuster>()->aspectScale, Vector2(0.8f, 0.9f));
    EXPECT_FLOAT_EQ(main->GetComponent<CameraBrain>()->defaultBlendSeconds, 0);

    EXPECT_EQ(iso->priority, 20);
    // The reference must lead to the Hero inside this copy. One still pointing into the template
    // would follow an object outside the copy.
    EXPECT_EQ(iso->follow.Get(), hero);
    EXPECT_FLOAT_EQ(iso->body.cameraDistance, 12);
    EXPECT_FLOAT_EQ(iso->noise.amplitudeGain, 0.5f);
    // The text writes "frequency", which is a separate field from the gain, so the gain keeps its
    // default of 1.
    EXPECT_FLOAT_EQ(iso->noise.frequencyGain, 1) << "a part's unwritten fields keep their defaults";

    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), iso);
    // The camera was authored with 50 and a far plane of 200; the rig's 35 and 120 replace both.
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35) << "the brain puts the live rig's lens on the camera";
    EXPECT_FLOAT_EQ(camera->farClipPlane, 120);
}

TEST_F(CameraTemplateTest, ABrokenFieldIsAProblemNamingIt) {
    // For nested parts the path goes down to the inner field, as in lens/fov. The "Hero" row has a
    // valid kind of value but fails because its template holds no object of that name.
    ExpectFieldProblems(
        {
            {R"({"type": "Camera", "clearFlags": "Sky"})", "/components/0/clearFlags", "'Sky'"},
            {R"({"type": "Camera", "cullingMask": -1})", "/components/0/cullingMask", "-1"},
            {R"({"type": "VirtualCamera", "lens": {"fov": 40}})", "/components/0/lens/fov", "'fov'"},
            {R"({"type": "VirtualCamera", "follow": "Hero"})", "/components/0/follow", "'Hero'"},
            {R"({"type": "CameraBrain", "defaultBlendSeconds": true})", "/components/0/defaultBlendSeconds", "number"},
        },
        "rig.json");
}

}  // namespace
}  // namespace qf::testing
