// The hero's movement: running with the stick, the standing look, walls, the automatic walk,
// death and revive.
#include "tests/game/player/HeroHarness.h"

namespace quiverfall::testing {
namespace {

using Movement = PlayerController::PlayerMovement;
using State = PlayerController::CharacterStates;

// Steps the hero through running, standing, the automatic walk, death and revive on the fixture
// yard, and judges it by position, facing and animator flags. Input goes in through SetRawInput or
// SetMoveToTarget and takes effect only as frames are run. Standing tests therefore have to
// outlast the two-second wait before the hero turns and attacks.
class MovementTest : public HeroTest {};

// Heading in degrees about the vertical axis: 0 faces +z, and 90 faces +x, where the side enemies
// stand.
float Yaw(const qf::GameObject* o) {
    return qf::math::EulerAngles(o->transform->GetRotation()).y;
}

struct StickCase {
    qf::Vector2 stick;
    qf::Vector3 direction;
};

TEST_F(MovementTest, AnyStickRunsAtFullSpeedAlongTheWorldAxes) {
    // The stick gives a direction but not a speed: {0.2, 0} must cover the same 8 units in a
    // second as {0, 1}. The diagonal is normalized, about -0.71 on each axis, so it is no faster.
    for (StickCase c : {StickCase{{0, 1}, {0, 0, 1}}, StickCase{{0.2f, 0}, {1, 0, 0}},
                        StickCase{{-0.5f, -0.5f}, qf::math::Normalized({-1, 0, -1})}}) {
        SCOPED_TRACE(c.stick.x);
        Hero({0, 0, 0});
        Run(0.1f);
        Controller().SetRawInput(c.stick);
        Run(0.1f);  // the first step after the stick moves still stands: the state is recomputed per frame
        const qf::Vector3 from = hero->transform->GetPosition();
        Run(1);
        const qf::Vector3 moved = hero->transform->GetPosition() - from;
        EXPECT_EQ(Controller().CharacterState, State::Running);
        EXPECT_NEAR(glm::length(qf::Vector3(moved.x, 0, moved.z)), 8, 0.3f);
        // A dot product above 0.99 allows roughly 8 degrees of deviation from the expected
        // direction.
        EXPECT_GT(glm::dot(qf::math::Normalized({moved.x, 0, moved.z}), c.direction), 0.99f);
        EXPECT_TRUE(Anim().GetBool("IsRuning"));
        // The short run lets the destruction finish before the next case builds its own hero on
        // the same spot.
        engine->Destroy(hero);
        Run(0.05f);
    }
}

TEST_F(MovementTest, StandingHeroNeitherTurnsNorShootsInItsFirstTwoSeconds) {
    Hero();
    Enemy({8, 0, 0});
    Run(1.9f);
    EXPECT_NEAR(Yaw(hero), 0, 0.01f);
    EXPECT_FALSE(Anim().GetBool("isAttacking"));
    Run(0.4f);
    EXPECT_NEAR(Yaw(hero), 90, 1);
    EXPECT_TRUE(Anim().GetBool("isAttacking"));
}

TEST_F(MovementTest, AWallAheadStopsTheAttackButNotTheTurn) {
    Hero();
    Enemy({8, 0, 0});
    // The block spans x from 1.25 to 1.75. The 2.5 seconds that follow outlast the standing wait,
    // so a missing attack is down to the wall and not to the delay.
    Wall({1.5f, 1, 0}, {0.5f, 2, 4});  // between the hero and the enemy, within the probe's 2 units
    Run(2.5f);
    EXPECT_NEAR(Yaw(hero), 90, 1);
    EXPECT_TRUE(WallDetection::hitWall);
    EXPECT_FALSE(Anim().GetBool("isAttacking"));
}

TEST_F(MovementTest, TheWalkEndsWithinHalfAUnitAndIgnoresTheStick) {
    Hero();
    qf::GameObject* mark = Make("Mark");
    mark->transform->SetPosition({0, 0, 6});
    Run(0.1f);
    Controller().SetMoveToTarget(mark->transform);
    Controller().SetRawInput({1, 0});
    // The wait gives up after 5 seconds, leaving the distance check to tell whether the hero
    // arrived.
    engine->StepUntil([&] { return Controller().playerMovement == Movement::Static; }, 5);
    qf::Vector3 at = hero->transform->GetPosition();
    EXPECT_LT(glm::length(qf::Vector3(at.x, 0, at.z - 6)), 0.5f);
    EXPECT_NEAR(at.x, 0, 0.01f);  // the stick to the right had no effect
    Controller().SetMoveToTarget(nullptr);
    EXPECT_EQ(Controller().playerMovement, Movement::Static);
}

TEST_F(MovementTest, DeadHeroIgnoresTheStickAndARevivedOneRunsWithTheLastValue) {
    Hero();
    Run(0.1f);
    Hub().OnPlayerDeathInvoke();
    // The stick is pushed while the hero is dead and never set again, so the run after the revive
    // can only come from the remembered value.
    Controller().SetRawInput({0, 1});
    const qf::Vector3 at = hero->transform->GetPosition();
    Run(1);
    EXPECT_EQ(hero->transform->GetPosition(), at);
    EXPECT_TRUE(Controller().isDead);
    Hub().OnPlayerReviveInvoke();
    Run(1);
    // Full speed would give about 8 units in this second; 6 leaves room for the start.
    EXPECT_GT(hero->transform->GetPosition().z - at.z, 6);
    EXPECT_FALSE(Anim().GetBool("Isdead"));
}

TEST_F(MovementTest, RunningHidesEveryTargetMarker) {
    Hero();
    int hidden = 0;
    qf::ListenerId id = PlayerController::deactivateIndicators.AddListener([&] { ++hidden; });
    Run(0.1f);
    Controller().SetRawInput({0, 1});
    Run(0.5f);
    // The event is static and the listener refers to a local counter, so it has to be removed
    // before the test returns.
    PlayerController::deactivateIndicators.RemoveListener(id);
    // Half a second is about 30 frames, so more than 20 calls means the markers are hidden again
    // throughout the run, not once at its start.
    EXPECT_GT(hidden, 20);
}

}  // namespace
}  // namespace quiverfall::testing
