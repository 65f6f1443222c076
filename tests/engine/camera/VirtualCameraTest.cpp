// Virtual cameras: which rig is live, how the follow body closes in, and what the brain puts on
// the real camera (pose, lens, shake).
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// A main camera with a brain is set up beside a target, and tests add rigs that follow it.
// Priority and enabling decide which rig is live, and that answer changes at once. The camera
// itself changes only when a frame runs and the brain copies over the live rig's pose and lens, so
// tests run frames before reading the camera. Blending and damping are switched off by default
// here, which lets most expected poses be reached in one frame; the tests about them turn them on
// again.
class VirtualCameraTest : public EngineTest {
protected:
    VirtualCameraTest() {
        GameObject* o = Make("Main Camera");
        o->tag = "MainCamera";
        camera = o->AddComponent<Camera>();
        brain = o->AddComponent<CameraBrain>();
        brain->defaultBlendSeconds = 0;
        target = Make("Hero")->transform;
    }

    VirtualCamera* MakeRig(int priority, Vector3 pitchYawRoll = {45, 0, 0}) {
        GameObject* o = Make("Rig");
        o->transform->SetEulerAngles(pitchYawRoll);
        return o->AddComponentWith<VirtualCamera>([&](VirtualCamera& v) {
            v.priority = priority;
            v.follow = target;
            v.body.damping = Vector3(0);
        });
    }

    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    Transform* target = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityRigIsLiveAndDrivesTheCamera) {
    VirtualCamera* low = MakeRig(5);
    VirtualCamera* high = MakeRig(20);
    high->lens.fieldOfView = 35;
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), high);
    EXPECT_EQ(brain->ActiveVirtualCamera(), high);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 35);

    high->gameObject->SetActive(false);
    Frames(1);
    EXPECT_EQ(VirtualCamera::Live(), low);
    EXPECT_FLOAT_EQ(camera->fieldOfView, low->lens.fieldOfView);
}

TEST_F(VirtualCameraTest, EqualPrioritiesPreferTheRigEnabledLast) {
    VirtualCamera* a = MakeRig(10);
    VirtualCamera* b = MakeRig(10);
    // Both rigs have priority 10, so the order of enabling decides. No frame is needed to see the
    // result.
    EXPECT_EQ(VirtualCamera::Live(), b);
    // Switching the rig off and on makes it the one enabled last, which moves it ahead of the
    // other.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(VirtualCamera::Live(), a);
}

TEST_F(VirtualCameraTest, FollowBodyKeepsDistanceAlongTheLineOfSightPlusOffsets) {
    VirtualCamera* rig = MakeRig(10, {30, 0, 0});
    rig->body.cameraDistance = 20;
    rig->body.followOffset = {0, 1, 0};
    rig->body.shoulderOffset = {2, 0, 0};
    target->SetPosition({5, 0, 5});
    Frames(1);
    Quaternion r = math::Euler({30, 0, 0});
    // The follow offset is added in world axes, while the shoulder offset and the distance are
    // turned by the rig's rotation. The camera thus sits 2 to the right of and 20 behind the
    // raised target point.
    Vector3 expected = Vector3(5, 0, 5) + Vector3(0, 1, 0) + r * Vector3(2, 0, -20);
    EXPECT_NEAR(glm::distance(camera->transform->GetPosition(), expected), 0.0f, 1e-3f);
    // The hero sits on the line of sight, pushed aside by the shoulder offset only.
    Vector3 local = glm::inverse(r) * (Vector3(5, 1, 5) - camera->transform->GetPosition());
    // Seen from a camera 2 units to the right, the hero appears 2 units to the left.
    EXPECT_NEAR(local.x, -2.0f, 1e-3f);
    EXPECT_NEAR(local.z, 20.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, DampingClosesMostOfTheGapInTheDampingTime) {
    VirtualCamera* rig = MakeRig(10, {0, 0, 0});
    rig->body.cameraDistance = 10;
    rig->body.damping = {0.5f, 0.5f, 0};
    Frames(1);  // first placement snaps
    target->SetPosition({4, 0, 0});
    Frames(1);
    float afterOneFrame = camera->transform->GetPosition().x;
    EXPECT_GT(afterOneFrame, 0.0f);
    // The target jumped 4 units, and one frame may cover only a small part of that, but more than
    // nothing.
    EXPECT_LT(afterOneFrame, 1.0f);
    Seconds(0.5f);
    // After the damping time at most 0.06 of the 4 units may remain, which is 1.5 percent.
    EXPECT_NEAR(camera->transform->GetPosition().x, 4.0f, 0.06f);

    target->SetPosition({4, 0, 7});  // z damping 0: rigid along the line of sight
    Frames(1);
    // The camera stays 10 behind the target at z 7, so it reaches -3 in one frame.
    EXPECT_NEAR(camera->transform->GetPosition().z, -3.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, NoiseShakesOnlyWhileItHasGain) {
    VirtualCamera* rig = MakeRig(10);
    Frames(2);
    Vector3 still = camera->transform->GetPosition();
    rig->noise.amplitudeGain = 1;
    float moved = 0;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // The largest distance over 20 frames is kept, since a shake can pass close to the resting
        // place in any single frame.
        moved = std::max(moved, glm::distance(camera->transform->GetPosition(), still));
    }
    EXPECT_GT(moved, 0.01f);
    rig->noise.amplitudeGain = 0;
    Frames(1);
    // Without gain the camera returns to exactly where it was, so the shake leaves no drift
    // behind.
    EXPECT_NEAR(glm::distance(camera->transform->GetPosition(), still), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(rig->transform->GetPosition(), still), 0.0f, 1e-5f);  // the rig never shakes
}

TEST_F(VirtualCameraTest, ChangeOfLiveRigBlendsOverTheBlendTime) {
    brain->defaultBlendSeconds = 1;
    VirtualCamera* a = MakeRig(10, {0, 0, 0});
    // The first rig must have driven the camera for a frame before the second appears, or there
    // would be no pose to blend from.
    Frames(1);
    Vector3 from = camera->transform->GetPosition();
    VirtualCamera* b = MakeRig(20, {0, 0, 0});
    b->body.followOffset = {10, 0, 0};
    Frames(1);
    EXPECT_TRUE(brain->IsBlending());
    float partway = camera->transform->GetPosition().x - from.x;
    EXPECT_GT(partway, 0.0f);
    // The rigs end up 10 units apart, and one frame of a one-second blend covers less than a tenth
    // of that.
    EXPECT_LT(partway, 1.0f);
    // Runs past the one-second blend, so the camera must have arrived and the blend be over.
    Seconds(1.1f);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(camera->transform->GetPosition().x, from.x + 10, 1e-3f);
    (void)a;
}

}  // namespace
}  // namespace qf::testing
