// Rigid bodies: forces in their four modes, ballistic flight, gravity, transforms both ways,
// kinematic bodies, sleeping and bad masses.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "tests/engine/physics/PhysicsScene.h"

namespace qf::testing {
namespace {

using RigidbodyTest = PhysicsTest;

// Checks how rigid bodies move by stepping a small scene and reading back velocities and
// positions. The tests place a body, usually with Ball, set its velocity, mass or forces, call
// Steps, and compare against figures worked out by hand. Those figures fit a fixed step of 0.02 s,
// so 50 steps make one second. Several tests also switch objects off and on, because a body can be
// given velocities and forces before it has joined the world. ForceCase is one row of the table
// for the force mode test.
struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 amount;
    float mass;
    Vector3 expectedChange;
};

// With a 0.02 s step, a force of 10 on mass 2 adds 10 * 0.02 / 2 = 0.1, and an acceleration of 5
// adds 0.1 whatever the mass. An impulse of 4 on mass 2 adds 2 at once, and a velocity change of 3
// stays 3 even for mass 7.
TEST_F(RigidbodyTest, EachForceModeChangesVelocityByItsRule) {
    const float dt = Time::FixedDeltaTime();
    const ForceCase cases[] = {
        {"force over one step", ForceMode::Force, {10, 0, 0}, 2, {10 * dt / 2, 0, 0}},
        {"acceleration over one step", ForceMode::Acceleration, {0, 0, 5}, 4, {0, 0, 5 * dt}},
        {"impulse", ForceMode::Impulse, {4, 0, 0}, 2, {2, 0, 0}},
        {"velocity change", ForceMode::VelocityChange, {0, 3, 0}, 7, {0, 3, 0}},
    };
    for (const ForceCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rigidbody* rb = Ball(c.name, {0, 0, 0});
        rb->SetMass(c.mass);
        // The starting velocity is not zero, so a mode that replaced the velocity instead of
        // adding to it would show up.
        rb->SetVelocity({1, 1, 1});
        rb->AddForce(c.amount, c.mode);
        Steps(1);
        Vector3 change = rb->GetVelocity() - Vector3(1, 1, 1);
        EXPECT_NEAR(change.x, c.expectedChange.x, 1e-4f);
        EXPECT_NEAR(change.y, c.expectedChange.y, 1e-4f);
        EXPECT_NEAR(change.z, c.expectedChange.z, 1e-4f);
        // A continuous force lasts one step only.
        Steps(1);
        // A force still acting in the second step would bring the first row to 0.2 instead of 0.1.
        EXPECT_NEAR(glm::length(rb->GetVelocity() - Vector3(1, 1, 1) - c.expectedChange), 0, 1e-4f);
        // Each row puts its ball at the origin, so the old one has to go at once or the two would
        // overlap and push each other.
        engine->DestroyImmediate(rb->gameObject);
    }
}

// Each push carries one NaN or infinite component. It must be dropped whole, leaving the earlier
// velocity in force, and logged once with the object's name.
TEST_F(RigidbodyTest, ANonFiniteVelocityOrForceIsRefusedNamingTheObject) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const std::pair<const char*, std::function<void(Rigidbody&)>> pushes[] = {
        {"velocity",
         [&](Rigidbody& rb) {
             rb.SetVelocity({nan, 0, 0});
         }},
        {"angular velocity",
         [&](Rigidbody& rb) {
             rb.SetAngularVelocity({0, inf, 0});
         }},
        {"force",
         [&](Rigidbody& rb) {
             rb.AddForce({0, 0, -inf});
         }},
        {"impulse",
         [&](Rigidbody& rb) {
             rb.AddForce({nan, 0, 0}, ForceMode::Impulse);
         }},
        {"velocity change",
         [&](Rigidbody& rb) {
             rb.AddForce({0, nan, 0}, ForceMode::VelocityChange);
         }},
        {"relative force",
         [&](Rigidbody& rb) {
             rb.AddRelativeForce({inf, 0, 0});
         }},
        {"torque",
         [&](Rigidbody& rb) {
             rb.AddTorque({0, 0, nan}, ForceMode::Impulse);
         }},
    };
    float x = 0;
    for (auto& [what, push] : pushes) {
        SCOPED_TRACE(what);
        // The balls are placed 10 units apart, at x = 10, 20 and so on, so earlier ones cannot
        // disturb the one under test.
        Rigidbody* rb = Ball(std::string("Arrow ") + what, {x += 10, 0, 0});
        rb->SetVelocity({1, 2, 3});
        PlatformLog::StartCapture();  // from here on
        push(*rb);
        // Both quotes are part of the search, so "Arrow velocity" does not also match "Arrow
        // velocity change".
        EXPECT_EQ(PlatformLog::Count(std::string("\"Arrow ") + what + "\""), 1u);
        Steps(2);
        const Vector3 v = rb->GetVelocity(), p = rb->transform->GetPosition();
        EXPECT_NEAR(v.x, 1, 1e-4f);
        EXPECT_NEAR(v.y, 2, 1e-4f);
        EXPECT_NEAR(v.z, 3, 1e-4f);
        // A single NaN or infinite component makes the whole sum non-finite, so one check covers
        // all three axes.
        EXPECT_TRUE(std::isfinite(p.x + p.y + p.z));
        // Comparisons with NaN are false, so this catches a NaN spin as well as a real one.
        EXPECT_TRUE(glm::all(glm::lessThan(glm::abs(rb->GetAngularVelocity()), Vector3(1e-3f))));
    }
}

TEST_F(RigidbodyTest, ANonFiniteVelocityIsRefusedBeforeTheBodyJoinsToo) {
    GameObject* o = Place("Late", {0, 0, 0});
    // Switching the object off first means the components are added, and both velocities set,
    // while the body is still outside the world.
    o->SetActive(false);
    Rigidbody* rb = o->AddComponentWith<Rigidbody>([](Rigidbody& b) { b.SetUseGravity(false); });
    o->AddComponentWith<SphereCollider>([](SphereCollider& s) { s.SetRadius(0.25f); });
    rb->SetVelocity({2, 0, 0});
    // The refused value must not overwrite the stored 2, which the body takes along when the
    // object is activated.
    rb->SetVelocity({std::nanf(""), 0, 0});
    o->SetActive(true);
    Steps(1);
    EXPECT_NEAR(rb->GetVelocity().x, 2, 1e-4f);
}

TEST_F(RigidbodyTest, BallisticLaunchArrivesAtItsTargetAfterTheFlightTime) {
    // The thrower's launch velocity for a 1 s flight to a point 4 units ahead on level ground.
    ASSERT_EQ(Physics::GetGravity(), Vector3(0, -9.81f, 0));
    Rigidbody* rock = Ball("Rock", {0, 1, 0}, 0.2f, true);
    // Rising and falling back to the same height in 1 s needs 9.81 / 2 = 4.905 upwards, and
    // covering 4 units in that time needs 4 forwards.
    rock->SetVelocity({0, 4.905f, 4});
    Steps(50);
    EXPECT_LT(glm::length(rock->transform->GetPosition() - Vector3(0, 1, 4)), 0.05f);
}

// After 1 s at -2 the speed is -2 and the fall is 2 / 2 = 1, from 10 to 9. The tight tolerance
// also tests the integration: moving each step by its end velocity alone would fall 1.02 and fail.
TEST_F(RigidbodyTest, GravitySettingDrivesFallingBodies) {
    Physics::SetGravity({0, -2, 0});
    EXPECT_EQ(Physics::GetGravity(), Vector3(0, -2, 0));
    Rigidbody* rb = Ball("Ball", {0, 10, 0}, 0.25f, true);
    Steps(50);
    EXPECT_NEAR(rb->GetVelocity().y, -2, 1e-3f);
    EXPECT_NEAR(rb->transform->GetPosition().y, 9, 1e-3f);
}

TEST_F(RigidbodyTest, SimulationMovesTheTransformAndCodeMovesTheBody) {
    Rigidbody* rb = Ball("Ball", {0, 0, 0});
    rb->SetVelocity({5, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb->transform->GetPosition().x, 1, 1e-3f);
    // A teleport by code keeps the velocity.
    rb->transform->SetPosition({0, 3, 0});
    Steps(10);
    // Ten steps at speed 5 cover 1 unit, counted from the new x of 0. A body that ignored the
    // teleport would be at 2.
    EXPECT_NEAR(rb->transform->GetPosition().x, 1, 1e-3f);
    EXPECT_NEAR(rb->transform->GetPosition().y, 3, 1e-3f);
    EXPECT_NEAR(rb->GetVelocity().x, 5, 1e-3f);
}

TEST_F(RigidbodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
    BoxCollider* pusher = Box("Pusher", {0, 0, 0}, {1, 1, 1});
    Rigidbody* kinematic =
        pusher->gameObject->AddComponentWith<Rigidbody>([](Rigidbody& rb) { rb.SetKinematic(true); });
    Rigidbody* ball = Ball("Ball", {1.3f, 0, 0});
    for (int i = 0; i < 30; ++i) {
        // The transform is moved before each step, 0.05 at a time, so the body sweeps forward at
        // 2.5 units per second and ends at 29 * 0.05 = 1.45.
        pusher->transform->SetPosition({i * 0.05f, 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(kinematic->transform->GetPosition().x, 1.45f, 1e-5f);
    // The pusher's front face ends at 1.45 + 0.5 = 1.95, and the ball's centre must be at least
    // 0.2 beyond it. An unpushed ball would still be at 1.3.
    EXPECT_GT(ball->transform->GetPosition().x, 1.45f + 0.5f + 0.2f);
}

TEST_F(RigidbodyTest, FrozenAxesStayPut) {
    Rigidbody* rb = Ball("Ball", {0, 5, 0}, 0.25f, true);
    // Gravity is on for this ball, so only the constraint holds y at 5, while x still moves 25 *
    // 0.02 = 0.5.
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY);
    rb->SetVelocity({1, 0, 0});
    Steps(25);
    EXPECT_NEAR(rb->transform->GetPosition().y, 5, 1e-5f);
    EXPECT_NEAR(rb->transform->GetPosition().x, 0.5f, 1e-3f);
}

TEST_F(RigidbodyTest, RestingBodyFallsAsleepAndWakesWhenPushed) {
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0.
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* crate = Place("Crate", {0, 0.5f, 0});
    crate->AddComponent<BoxCollider>();
    auto* rb = crate->AddComponent<Rigidbody>();
    Steps(300);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(crate->transform->GetPosition().y, 0.5f, 0.02f);
    rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // Checked before any step: the push itself must wake the body, not the next simulation step.
    EXPECT_FALSE(rb->IsSleeping());
    Steps(5);
    EXPECT_GT(crate->transform->GetPosition().z, 0.1f);
}

TEST_F(RigidbodyTest, DeactivatingTheObjectForgetsItsVelocity) {
    Rigidbody* rb = Ball("Arrow", {0, 0, 0});
    rb->SetVelocity({0, 0, 30});
    Steps(2);
    rb->gameObject->SetActive(false);
    rb->gameObject->SetActive(true);
    // No step runs after reactivation, so this reads what the body rejoined with.
    EXPECT_EQ(rb->GetVelocity(), Vector3(0));
    // A velocity set while inactive is kept for the next activation.
    rb->gameObject->SetActive(false);
    rb->SetVelocity({1, 2, 3});
    rb->gameObject->SetActive(true);
    EXPECT_EQ(rb->GetVelocity(), Vector3(1, 2, 3));
}

// Pushes its body when enabled, as a hazard launched at the hero does.
class PushOnEnable : public Component {
    QF_COMPONENT(PushOnEnable)
public:
    void OnEnable() override { GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse); }
};

// The impulse of 5 on mass 2 must give 2.5, although OnEnable runs before the Rigidbody has joined
// the world. The push therefore has to be held until the body exists.
TEST_F(RigidbodyTest, APushGivenWhileTheObjectIsSwitchedOnWaitsForItsBody) {
    GameObject* hazard = engine->CreateTemplate("Hazard");
    hazard->AddComponent<PushOnEnable>();  // enabled before the body joins the world
    hazard->AddComponent<SphereCollider>();
    hazard->AddComponentWith<Rigidbody>([](Rigidbody& rb) {
        rb.SetUseGravity(false);
        rb.SetMass(2);
    });
    GameObject* copy = engine->Instantiate(*hazard, {0, 0, 0}, math::Identity());
    EXPECT_NEAR(copy->GetComponent<Rigidbody>()->GetVelocity().z, 2.5f, 1e-5f);
    copy->SetActive(false);
    copy->GetComponent<Rigidbody>()->AddForce({0, 0, 5}, ForceMode::Impulse);  // inactive: ignored
    copy->SetActive(true);
    // Switching off forgets the first 2.5 and the push made while inactive is dropped, so only the
    // new OnEnable push counts. Keeping either of the others would give 5. A velocity set while
    // inactive is kept, unlike this force.
    EXPECT_NEAR(copy->GetComponent<Rigidbody>()->GetVelocity().z, 2.5f, 1e-5f);
}

TEST_F(RigidbodyTest, DynamicBodyOfMassZeroIsStaticAndNamed) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Rigidbody* rb = Ball("Weightless", {0, 3, 0}, 0.25f, true);
    rb->SetMass(0);
    EXPECT_TRUE(PlatformLog::Contains("Rigidbody on 'Weightless' has mass 0"));
    Steps(30);
    // Gravity is on, so an unchanged height shows that the body is held as static.
    EXPECT_NEAR(rb->transform->GetPosition().y, 3, 1e-5f);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);  // no effect, no crash
    Steps(2);
    EXPECT_NEAR(rb->transform->GetPosition().y, 3, 1e-5f);
    rb->SetMass(1);
    Steps(30);
    // A real mass makes the body dynamic again. In 0.6 s it falls about 1.8 units, which ends
    // above the floor.
    EXPECT_LT(rb->transform->GetPosition().y, 2.9f);
    // The warning belongs to the change of mass; the steps and the impulse in between must not
    // repeat it.
    EXPECT_EQ(PlatformLog::Count("has mass 0"), 1u);
}

TEST_F(RigidbodyTest, CopiesOfATemplateGetTheirOwnBodies) {
    GameObject* arrow = engine->CreateTemplate("Arrow");
    arrow->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({0.1f, 0.1f, 0.8f}); });
    arrow->AddComponentWith<Rigidbody>([](Rigidbody& rb) {
        rb.SetUseGravity(false);
        rb.SetMass(0.2f);
    });
    GameObject* a = engine->Instantiate(*arrow, {0, 0, 0}, math::Identity());
    // The copies start 5 apart, and only the first is given a velocity, so any movement of the
    // second would mean shared state.
    GameObject* b = engine->Instantiate(*arrow, {5, 0, 0}, math::Identity());
    a->GetComponent<Rigidbody>()->SetVelocity({0, 0, 10});
    Steps(10);
    EXPECT_FLOAT_EQ(b->GetComponent<Rigidbody>()->GetMass(), 0.2f);
    EXPECT_NEAR(a->transform->GetPosition().z, 2, 1e-3f);
    EXPECT_NEAR(b->transform->GetPosition().z, 0, 1e-6f);
    // The copied collider must point to the body on its own copy, not to the template's.
    EXPECT_EQ(a->GetComponent<BoxCollider>()->GetAttachedRigidbody(), a->GetComponent<Rigidbody>());
}

}  // namespace
}  // namespace qf::testing
