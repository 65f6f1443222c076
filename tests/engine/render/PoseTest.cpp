// Poses follow the animation controller: each state bends the parts its motions name, by the
// state's normalised time, and parts settle back when the state changes.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/render/Pose.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Applies a small list of motions to a two-part figure and measures how far the parts turn or
// move. Tests name a state and a normalised time through SetState(), or let an Animator supply
// them, and must then step the engine before reading a part, since the driver poses it during the
// frame. Blending is off in the fixture, so one frame gives the full pose; the settling test turns
// it on again.
class PoseTest : public EngineTest {
protected:
    void SetUp() override {
        GameObject* root = Make("Archer");
        leg = Make("LegL", root->transform)->transform;
        leg->SetLocalPosition({-0.2f, 0.6f, 0});
        body = Make("Body", root->transform)->transform;
        pose = root->AddComponentWith<PoseDriver>([](PoseDriver& p) {
            p.blendSeconds = 0;  // exact poses, no settling
            // An entry gives state, part, rotation in degrees, position offset, curve, cycles and
            // phase. The last entry names a part the figure lacks, so the tests also show that
            // such a motion leaves the others working.
            p.motions = {{"Run", "LegL", {30, 0, 0}, {}, PoseCurve::Swing, 1, 0},
                         {"Death", "Body", {-90, 0, 0}, {0, -0.5f, 0}, PoseCurve::Rise, 1, 0},
                         {"Kick", "LegL", {-80, 0, 0}, {}, PoseCurve::Pulse, 1, 0},
                         {"Run", "Missing/Part", {10, 0, 0}, {}, PoseCurve::Swing, 1, 0}};
        });
    }
    float Pitch(Transform* t) const {
        float x = t->GetLocalEulerAngles().x;
        // Maps angles above 180 to negative ones, so a leg swung back reads as -30 and not as 330.
        return x > 180 ? x - 360 : x;
    }
    Transform* leg = nullptr;
    Transform* body = nullptr;
    PoseDriver* pose = nullptr;
};

struct PoseCase {
    const char* name;
    const char* state;
    // Counts whole loops as well: 1.75 is three quarters through the second loop.
    float normalizedTime;
    float legPitch;
    float bodyPitch;
};

class PoseByState : public PoseTest, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(PoseByState, BendsThePartsOfItsState) {
    const PoseCase& c = GetParam();
    pose->SetState(c.state, c.normalizedTime);
    Frames(1);
    EXPECT_NEAR(Pitch(leg), c.legPitch, 0.05f);
    EXPECT_NEAR(Pitch(body), c.bodyPitch, 0.05f);
}

// Run follows 30 * sin(2 * pi * t), so at 1.75 it gives -30. Kick follows -80 * sin(pi * t): -80
// at 0.5 and about -0.25 at 0.999. Death has reached its full turn by the end of the first loop
// and keeps it at 3.0.
INSTANTIATE_TEST_SUITE_P(, PoseByState,
                         ::testing::Values(PoseCase{"RunQuarterLoopSwingsForward", "Run", 0.25f, 30, 0},
                                           PoseCase{"RunThreeQuartersSwingsBack", "Run", 1.75f, -30, 0},
                                           PoseCase{"DeathFallsAndStaysDown", "Death", 3.0f, 0, -90},
                                           PoseCase{"KickPeaksMidLoop", "Kick", 0.5f, -80, 0},
                                           PoseCase{"KickIsBackAtTheEnd", "Kick", 0.999f, -0.25f, 0},
                                           PoseCase{"OtherStatesLeaveTheRestPose", "Idle", 0.3f, 0, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PoseTest, DeathMovesThePartAndRestPositionComesBack) {
    pose->SetState("Death", 1);
    Frames(1);
    EXPECT_NEAR(body->GetLocalPosition().y, -0.5f, 1e-4f);
    // No motion names this state, so the parts must return to where they stood before.
    pose->SetState("Idle", 0);
    Frames(1);
    EXPECT_NEAR(body->GetLocalPosition().y, 0.0f, 1e-4f);
    // The leg rests away from the origin, which would reveal a reset to zero in place of the rest
    // position.
    EXPECT_NEAR(leg->GetLocalPosition().x, -0.2f, 1e-4f);
}

TEST_F(PoseTest, FollowsTheAnimatorsStateAndTime) {
    auto result = ParseAnimatorController(
        R"({"name": "Archer", "states": [{"name": "Run", "length": 1, "loop": true}]})", "Archer.json");
    ASSERT_TRUE(result.Ok()) << result.error;
    auto* animator = pose->gameObject->AddComponent<Animator>();
    animator->SetController(result.controller);
    pose->SetState("", 0);
    Frames(16);  // a quarter of the loop, give or take a frame
    ASSERT_EQ(pose->CurrentState(), "Run");
    // The expected angle uses the animator's own time, so the exact number of frames does not
    // matter. The factor is 2 * pi, one full swing per loop.
    float expected = 30 * std::sin(6.2831853f * animator->NormalizedTime());
    EXPECT_NEAR(Pitch(leg), expected, 0.5f);
    // If time stood still, both angles would be 0 and the comparison above would still pass.
    EXPECT_GT(Pitch(leg), 20);
}

TEST_F(PoseTest, NewStateSettlesOverTheBlendTime) {
    pose->blendSeconds = 0.2f;
    pose->SetState("Kick", 0.5f);
    Frames(1);
    float firstFrame = Pitch(leg);
    // One frame in, the leg has left 0 but has not yet jumped to -80. Half a second later, well
    // past the blend time, it must have arrived.
    EXPECT_LT(firstFrame, -5);
    EXPECT_GT(firstFrame, -80);
    Seconds(0.5f);
    EXPECT_NEAR(Pitch(leg), -80, 0.5f);
}

}  // namespace
}  // namespace qf::testing
