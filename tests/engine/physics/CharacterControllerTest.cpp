// The character mover: sliding along walls, resting in corners, never ending inside a wall, climbing
// walkable slopes at the asked speed, the grounded flag and the trigger contacts it makes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "tests/engine/physics/PhysicsScene.h"

namespace qf::testing {
namespace {

// The scenes share one set of heights: the floor's top is at y = 0 and the hero is 2 tall, so
// standing on it puts the hero's centre at y = 1 plus the skin. A start at 1.05 leaves a small
// gap, which a downward part in the moves closes.
class CharacterControllerTest : public PhysicsTest {
protected:
    CharacterController* Hero(Vector3 position) {
        GameObject* hero = Place("Hero", position);
        return hero->AddComponent<CharacterController>();  // radius 0.5, height 2
    }
    // Centred half a unit down with a height of 1, so the top face is exactly y = 0, which the
    // expected heights below rely on.
    void Floor() { Box("Floor", {0, -0.5f, 0}, {60, 1, 60}); }
    // A thin wall along `along` whose middle is at `middle`.
    void Wall(const std::string& name, Vector3 middle, Vector3 along, float length) {
        GameObject* w = Place(name, middle);
        // LookRotation turns the local z axis onto `along`, so the length belongs in the z size
        // and the 0.2 thickness lies across the wall, with a face 0.1 to either side of the
        // middle.
        w->transform->SetRotation(math::LookRotation(along));
        w->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize({0.2f, 4, length}); });
    }
};

TEST_F(CharacterControllerTest, SlidesAlongAWallHitAtFortyFiveDegrees) {
    Floor();
    Box("Wall", {3, 1, 0}, {0.2f, 4, 60});
    CharacterController* hero = Hero({0, 1.05f, 0});
    uint32_t flags = 0;
    // The flags are gathered over the whole run, so a side contact in any of the moves counts. The
    // grounded check at the end asks about the state after the last one.
    for (int i = 0; i < 100; ++i) flags |= hero->Move({0.1f, -0.02f, 0.1f});
    Vector3 p = hero->transform->GetPosition();
    // The wall's near face is at 3 - 0.1 = 2.9, so the centre may come no closer than 2.4. The
    // next check allows it to hang back by less than 0.05.
    EXPECT_LE(p.x, 2.9f - 0.5f);
    EXPECT_GT(p.x, 2.9f - 0.5f - 0.05f);
    // 100 moves of 0.1 ask for 10 along the wall. Sliding must keep all of that part and drop just
    // the part that goes into the wall.
    EXPECT_NEAR(p.z, 10, 0.05f);
    EXPECT_TRUE(flags & CollisionFlags::Sides);
    EXPECT_TRUE(hero->IsGrounded());
}

TEST_F(CharacterControllerTest, RestsInASixtyDegreeCornerWithoutOscillating) {
    Floor();
    const Vector3 apex(0, 1, 10);
    // Both are unit vectors with a dot product of -0.25 + 0.75 = 0.5, the cosine of 60 degrees.
    // The walls are 10 long and centred 5 out from the apex, so both begin at the apex and open
    // towards -z.
    const Vector3 u1(0.5f, 0, -std::sqrt(0.75f)), u2(-0.5f, 0, -std::sqrt(0.75f));  // 60 degrees apart
    Wall("Left", apex + u1 * 5.0f, u1, 10);
    Wall("Right", apex + u2 * 5.0f, u2, 10);
    // Starting off the middle line makes the hero meet one wall before the other, so it has to
    // slide into the corner rather than run straight into it.
    CharacterController* hero = Hero({0.3f, 1.05f, 4});
    std::vector<Vector3> trail;
    for (int i = 0; i < 200; ++i) {
        hero->Move({0, -0.02f, 0.2f});
        trail.push_back(hero->transform->GetPosition());
    }
    // The way to the corner is under 5 units, about 25 moves of 0.2, so by move 150 it must have
    // settled. A mover thrown from one wall to the other would still show a step length here.
    for (size_t i = 150; i < trail.size(); ++i) EXPECT_LT(glm::length(trail[i] - trail[i - 1]), 1e-4f) << i;
    // Wedged in: half a unit (plus the skin) from each wall's inner face.
    Vector3 p = trail.back();
    Vector3 n1(std::sqrt(0.75f), 0, 0.5f), n2(-std::sqrt(0.75f), 0, 0.5f);  // inner normals
    for (Vector3 n : {n1, n2}) {
        // The vectors point out of the wedge, so -n measures inwards from the wall's middle plane,
        // and 0.1 takes off half its thickness. At (0, 8.8) the offset from the apex is (0, -1.2),
        // which gives 0.6 - 0.1 = 0.5, the hero's radius.
        float fromFace = glm::dot(Vector3(p.x, 0, p.z) - Vector3(apex.x, 0, apex.z), -n) - 0.1f;
        EXPECT_GE(fromFace, 0.5f - 1e-3f);
        EXPECT_LT(fromFace, 0.6f);
    }
}

TEST_F(CharacterControllerTest, TenThousandRandomMovesInAWalledRoomNeverEndInsideAWall) {
    Floor();
    // The four walls have their inner faces at 5 and -5, and a length of 11 makes them overlap at
    // the corners so that no gap is left there.
    Box("North", {0, 1, 5.25f}, {11, 4, 0.5f});
    Box("South", {0, 1, -5.25f}, {11, 4, 0.5f});
    Box("East", {5.25f, 1, 0}, {0.5f, 4, 11});
    Box("West", {-5.25f, 1, 0}, {0.5f, 4, 11});
    Box("Pillar", {2, 1, 2}, {1, 4, 1});
    GameObject* slanted = Place("Slanted", {-2, 1, -2});
    slanted->transform->SetEulerAngles({0, 30, 0});
    slanted->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({3, 4, 0.3f}); });
    CharacterController* hero = Hero({-3, 1.05f, 3});
    // A fixed seed lets a failing move number be reached again by running the test once more.
    Random::Seed(7);
    const float r = 0.5f, tolerance = 0.005f;
    for (int i = 0; i < 10000; ++i) {
        // A move can ask for 3 units on an axis, far more than any wall here is thick, so testing
        // the end position alone would let the hero jump through. The vertical range leans
        // downwards to keep it near the floor.
        Vector3 delta(Random::Range(-3.0f, 3.0f), Random::Range(-0.4f, 0.05f), Random::Range(-3.0f, 3.0f));
        // Every seventh move shrinks to at most 0.15 on a horizontal axis, which tries small
        // pushes from places where the hero may already touch something.
        if (i % 7 == 0) delta *= 0.05f;
        hero->Move(delta);
        Vector3 p = hero->transform->GetPosition();
        ASSERT_GE(p.x, -5 + r - tolerance) << "move " << i;
        ASSERT_LE(p.x, 5 - r + tolerance) << "move " << i;
        ASSERT_GE(p.z, -5 + r - tolerance) << "move " << i;
        ASSERT_LE(p.z, 5 - r + tolerance) << "move " << i;
        ASSERT_GE(p.y, 1 - tolerance) << "move " << i;
        // Clamping to the pillar's footprint gives its point nearest the hero's axis. From (3, 2)
        // that is (2.5, 2), a distance of 0.5, just allowed. A centre inside the pillar clamps to
        // itself and fails with distance 0.
        Vector2 nearest = glm::clamp(Vector2(p.x, p.z), Vector2(1.5f, 1.5f), Vector2(2.5f, 2.5f));
        ASSERT_GE(glm::length(Vector2(p.x, p.z) - nearest), r - tolerance) << "move " << i;
        // The inverse rotation brings the hero into the slanted box's own axes, where the same
        // clamp works with the half sizes 1.5 and 0.15. Both heights are set to 1 so that the
        // offset stays horizontal.
        Vector3 local = glm::inverse(slanted->transform->GetRotation()) * (Vector3(p.x, 1, p.z) - Vector3(-2, 1, -2));
        Vector2 flat(local.x, local.z);
        ASSERT_GE(glm::length(flat - glm::clamp(flat, Vector2(-1.5f, -0.15f), Vector2(1.5f, 0.15f))), r - tolerance)
            << "move " << i;
    }
}

TEST_F(CharacterControllerTest, OneLongMoveStopsAtTheFirstWall) {
    Floor();
    Box("Wall", {5, 1, 0}, {0.2f, 4, 10});
    CharacterController* hero = Hero({0, 1.05f, 0});
    // A single call asks for 20 times the distance to a wall 0.2 thick, so the whole path has to
    // be swept. The hero must stop a skin width short of touching it.
    hero->Move({100, 0, 0});
    EXPECT_NEAR(hero->transform->GetPosition().x, 4.9f - 0.5f - hero->GetSkinWidth(), 0.01f);
}

TEST_F(CharacterControllerTest, IsGroundedOnlyOnceItStandsOnSomething) {
    Floor();
    CharacterController* hero = Hero({0, 3, 0});
    hero->Move({0, -0.5f, 0});
    EXPECT_FALSE(hero->IsGrounded());
    // The first move ended at 2.5, still 1.5 above standing height. These ask for 5 more, and the
    // floor must take up the surplus.
    for (int i = 0; i < 10; ++i) hero->Move({0, -0.5f, 0});
    EXPECT_TRUE(hero->IsGrounded());
    EXPECT_NEAR(hero->transform->GetPosition().y, 1 + hero->GetSkinWidth(), 0.01f);
    hero->Move({0, 1, 0});
    EXPECT_FALSE(hero->IsGrounded());
}

TEST_F(CharacterControllerTest, DoesNotClimbSurfacesSteeperThanItsSlopeLimit) {
    Floor();
    GameObject* ramp = Place("Ramp", {3, 0, 0});
    // 60 degrees is above the hero's slope limit of 45. The ramp is centred at floor height, so
    // its lower half lies under the floor and leaves no step at the foot.
    ramp->transform->SetEulerAngles({0, 0, 60});
    ramp->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({4, 0.2f, 4}); });
    CharacterController* hero = Hero({0, 1.05f, 0});
    for (int i = 0; i < 60; ++i) hero->Move({0.1f, -0.05f, 0});
    // The moves ask for 6 units sideways, and following this slope would lift the hero about 1.7
    // for each unit, so even a short climb breaks the limit.
    EXPECT_LT(hero->transform->GetPosition().y, 1.2f);
}

TEST_F(CharacterControllerTest, GetsATriggerStayEveryPhysicsStepWhileStandingInAVolume) {
    Floor();
    // A trigger that the hero starts inside: it must report the contact without pushing the hero
    // out or holding it up.
    ContactLog* platformLog = Log(Box("Plateform", {0, 1, 0}, {4, 2, 4}, true));
    CharacterController* hero = Hero({0, 1.05f, 0});
    ContactLog* heroLog = Log(hero);
    Steps(10);
    for (ContactLog* log : {platformLog, heroLog}) {
        // The first of the ten steps gives the enter and the other nine a stay, so the entering
        // step does not count as both.
        EXPECT_EQ(log->Count("TriggerEnter"), 1);
        EXPECT_EQ(log->Count("TriggerStay"), 9);
    }
    hero->Move({10, 0, 0});
    Steps(1);
    EXPECT_EQ(heroLog->Count("TriggerExit"), 1);
    EXPECT_EQ(heroLog->entries.back().other, "Plateform");
}

TEST_F(CharacterControllerTest, IgnoresItsOwnChildrenAndBlocksNothingThroughTriggers) {
    Floor();
    CharacterController* hero = Hero({0, 1.05f, 0});
    GameObject* shield = Make("Shield", hero->transform);
    // The shield stands right in the path of the moves, so a sweep that counted the hero's own
    // children would be blocked from the start.
    shield->transform->SetLocalPosition({0.6f, 0, 0});
    shield->AddComponent<BoxCollider>();
    Box("Mist", {2, 1, 0}, {1, 2, 1}, true);
    for (int i = 0; i < 30; ++i) hero->Move({0.1f, 0, 0});
    // 30 moves of 0.1 cross the trigger, which spans 1.5 to 2.5, and the tight tolerance shows
    // that neither box slowed the hero at all.
    EXPECT_NEAR(hero->transform->GetPosition().x, 3, 1e-3f);
}

TEST_F(CharacterControllerTest, DynamicBodiesBumpIntoTheMover) {
    Floor();
    CharacterController* hero = Hero({0, 1.05f, 0});
    Rigidbody* ball = Ball("Ball", {-3, 1, 0});
    ContactLog* log = Log(ball);
    ball->SetVelocity({5, 0, 0});
    // At 0.1 per step the ball needs about 23 steps to cover the 2.25 units to the hero's surface,
    // so 40 leave time for the hit.
    Steps(40);
    EXPECT_LT(ball->transform->GetPosition().x, -0.5f - 0.25f + 0.02f);
    ASSERT_NE(log->First("CollisionEnter"), nullptr);
    EXPECT_EQ(log->First("CollisionEnter")->other, "Hero");
    // The hit must not push the hero: it is displaced by Move, which this test does not call.
    EXPECT_NEAR(hero->transform->GetPosition().x, 0, 1e-6f);
}

// The hero's own move each physics step: the running speed sideways plus a constant downward part
// of gravity times the step (not an accumulating fall).
constexpr float kStep = 0.02f;
constexpr float kRunSpeed = 8;
// Comes to (0.16, -0.1962, 0) per step.
const Vector3 kHeroMove(kRunSpeed* kStep, -9.81f * kStep, 0);

class SlopeTest : public CharacterControllerTest {
protected:
    // A ramp rising towards +x whose top face leaves the floor at x = 2.
    void Ramp(float degrees) {
        const float length = 14, thickness = 0.2f;
        const float a = glm::radians(degrees);
        const Vector3 along(std::cos(a), std::sin(a), 0), normal(-std::sin(a), std::cos(a), 0);
        // Stepping back along the normal by half the thickness puts the top face, not the box's
        // middle, through (2, 0). The shift of 7 - 0.5 along the slope leaves half a unit buried
        // under the floor, so the foot has no edge to catch on.
        GameObject* ramp = Place("Ramp", Vector3(2, 0, 0) + along * (length / 2 - 0.5f) - normal * (thickness / 2));
        ramp->transform->SetEulerAngles({0, 0, degrees});
        ramp->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize({length, thickness, 4}); });
    }
};

class WalkableSlopeTest : public SlopeTest, public ::testing::WithParamInterface<float> {};
class SteepSlopeTest : public SlopeTest, public ::testing::WithParamInterface<float> {};

TEST_P(WalkableSlopeTest, ClimbsAtNearlyTheAskedHorizontalSpeedWithoutJitter) {
    const float degrees = GetParam();
    Floor();
    Ramp(degrees);
    CharacterController* hero = Hero({0, 1.05f, 0});  // slope limit 45
    std::vector<Vector3> trail;
    for (int i = 0; i < 60; ++i) {
        hero->Move(kHeroMove);
        trail.push_back(hero->transform->GetPosition());
    }
    // From step 30 on the hero is well up the ramp.
    ASSERT_GT(trail[30].x, 3.5f);
    const float wanted = kHeroMove.x;
    // Measured step by step, so that a stall followed by a jump cannot average out. The sideways
    // part must stay between 0.152 and 0.1601, and the rise must match the slope: at 40 degrees
    // about 0.134 per step.
    for (size_t i = 31; i < trail.size(); ++i) {
        Vector3 d = trail[i] - trail[i - 1];
        EXPECT_GT(d.x, 0.95f * wanted) << "step " << i;
        EXPECT_LE(d.x, wanted + 1e-4f) << "step " << i;
        EXPECT_NEAR(d.y, d.x * std::tan(glm::radians(degrees)), 0.01f) << "step " << i;
    }
    EXPECT_TRUE(hero->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(BelowTheLimit, WalkableSlopeTest, ::testing::Values(10.0f, 20.0f, 30.0f, 40.0f));

TEST_F(SlopeTest, StandsStillOnAWalkableSlope) {
    Floor();
    Ramp(30);
    // The ramp's surface is about 2.3 high at x = 6 and the hero rests at about 3.4, so it first
    // drops some 0.6 onto the slope.
    CharacterController* hero = Hero({6, 4, 0});
    for (int i = 0; i < 30; ++i) hero->Move({0, kHeroMove.y, 0});
    ASSERT_TRUE(hero->IsGrounded());
    Vector3 rest = hero->transform->GetPosition();
    // The downward push goes on while the hero rests. If its part along the slope were turned into
    // sliding, the drift would add up over these 30 moves.
    for (int i = 0; i < 30; ++i) hero->Move({0, kHeroMove.y, 0});
    EXPECT_LT(glm::length(hero->transform->GetPosition() - rest), 1e-3f);
}

TEST_F(SlopeTest, RunsDownAWalkableSlopeStayingOnIt) {
    Floor();
    Ramp(30);
    CharacterController* hero = Hero({9, 6, 0});
    for (int i = 0; i < 30; ++i) hero->Move({0, kHeroMove.y, 0});
    // 20 moves take it from 9 to about 5.8, still well above the foot at 2. The ramp falls about
    // 0.09 per move while the move goes down 0.196, which is what keeps the hero in contact.
    for (int i = 0; i < 20; ++i) {
        float x = hero->transform->GetPosition().x;
        hero->Move({-kHeroMove.x, kHeroMove.y, 0});
        EXPECT_NEAR(hero->transform->GetPosition().x - x, -kHeroMove.x, 1e-3f) << "step " << i;
        EXPECT_TRUE(hero->IsGrounded()) << "step " << i;
    }
}

TEST_P(SteepSlopeTest, IsNotClimbed) {
    Floor();
    Ramp(GetParam());
    CharacterController* hero = Hero({0, 1.05f, 0});  // slope limit 45
    // Reaching the foot takes about a dozen moves. The rest let it settle, so the loop below
    // measures it purely while pressed against the ramp.
    for (int i = 0; i < 60; ++i) hero->Move(kHeroMove);
    for (int i = 0; i < 20; ++i) {
        const Vector3 before = hero->transform->GetPosition();
        hero->Move(kHeroMove);
        EXPECT_LT(glm::length(hero->transform->GetPosition() - before), 2e-3f) << "pressed against it, it rests";
    }
    EXPECT_LT(hero->transform->GetPosition().y, 1.2f);
    EXPECT_LT(hero->transform->GetPosition().x, 2.5f);
}

INSTANTIATE_TEST_SUITE_P(AboveTheLimit, SteepSlopeTest, ::testing::Values(50.0f, 60.0f));

}  // namespace
}  // namespace qf::testing
