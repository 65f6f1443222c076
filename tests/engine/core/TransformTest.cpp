// Space conventions: Y up, +Z forward, +X right; Euler angles apply Z, then X, then Y.
#include <gtest/gtest.h>

#include <functional>

#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Compares vectors component by component within a tolerance, which the tests below use to judge
// directions, angles and positions. They go from the rotation helpers in math to Transform itself:
// reading angles back, composing a child through its parent, changing parents and converting
// points. The last test is about the cached world pose: after each change it works the pose out
// again from local values, compares, and watches the version number that tells readers a pose may
// have changed.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, EulerYaw90TurnsForwardOntoRight) {
    ExpectNear(math::Euler({0, 90, 0}) * math::Forward(), math::Right());
    ExpectNear(math::Euler({-90, 0, 0}) * math::Forward(), math::Up());  // pitching by -90 looks up
}

TEST_F(TransformTest, LookRotationMapsForwardOntoTheDirection) {
    // The harder directions: straight back is a half turn, and the last is almost straight down,
    // nearly parallel to the up axis. (1, 1, 1) is not of unit length, hence the normalised
    // comparison.
    for (Vector3 d : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 1, 1), Vector3(0, -1, 0.001f)})
        ExpectNear(math::LookRotation(d) * math::Forward(), glm::normalize(d));
}

TEST_F(TransformTest, EulerAnglesReadBackAsSet) {
    // Angles are expected back between 0 and 360, so 350 must not return as -10. No pitch here is
    // 90 or -90, where yaw and roll can't be told apart.
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 350}, {300, 120, 15}, {0, 0, 0}};
    for (Vector3 e : cases) ExpectNear(math::EulerAngles(math::Euler(e)), e, 1e-2f);
    GameObject* o = Make();
    o->transform->SetEulerAngles({30, 60, 90});
    ExpectNear(o->transform->GetEulerAngles(), {30, 60, 90}, 1e-2f);
}

TEST_F(TransformTest, RotateTowardsStepsAtMostTheGivenAngle) {
    Quaternion from = math::Identity(), to = math::Euler({0, 90, 0});
    EXPECT_NEAR(math::Angle(from, math::RotateTowards(from, to, 30)), 30, 1e-2f);
    // 200 is more than the 90 degrees between the two, so the result is the target and not a turn
    // past it.
    EXPECT_NEAR(math::Angle(to, math::RotateTowards(from, to, 200)), 0, 1e-2f);
}

TEST_F(TransformTest, ChildWorldPoseComposesThroughTheParent) {
    GameObject* p = Make("P");
    p->transform->SetPosition({10, 0, 0});
    p->transform->SetEulerAngles({0, 90, 0});
    GameObject* c = Make("C", p->transform);
    // The parent's yaw turns this into (2, 0, 0), which added to the parent's x of 10 gives 12.
    c->transform->SetLocalPosition({0, 0, 2});
    ExpectNear(c->transform->GetPosition(), {12, 0, 0});
    ExpectNear(c->transform->Forward(), {1, 0, 0});
    c->transform->SetPosition({10, 5, 0});
    // The world offset (0, 5, 0) lies on the yaw axis, so the parent's turn leaves it as it is.
    ExpectNear(c->transform->GetLocalPosition(), {0, 5, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsTheWorldPose) {
    GameObject* p = Make("P");
    p->transform->SetPosition({0, 0, 5});
    GameObject* a = Make("A");
    a->transform->SetPosition({1, 0, 0});
    a->transform->SetParent(p->transform);  // keeps world pose
    ExpectNear(a->transform->GetPosition(), {1, 0, 0});
    // The kept world position minus the parent's: (1, 0, 0) - (0, 0, 5).
    ExpectNear(a->transform->GetLocalPosition(), {1, 0, -5});
    GameObject* b = Make("B");
    b->transform->SetPosition({1, 0, 0});
    b->transform->SetParent(p->transform, false);  // keeps local pose
    ExpectNear(b->transform->GetPosition(), {1, 0, 5});
}

TEST_F(TransformTest, FindByPathAndPointConversions) {
    GameObject* root = Make("Hero");
    GameObject* body = Make("Body", root->transform);
    Make("Bow", body->transform);
    // The path starts below the object it is asked of, so "Hero" is not part of it.
    ASSERT_NE(root->transform->Find("Body/Bow"), nullptr);
    EXPECT_EQ(root->transform->Find("Body/Arrow"), nullptr);
    root->transform->SetPosition({0, 1, 0});
    root->transform->SetLocalScale({2, 2, 2});
    // Scale comes before translation: x is 1 * 2, then y gains 1. The other order would double the
    // offset too and give y = 2.
    ExpectNear(root->transform->TransformPoint({1, 0, 0}), {2, 1, 0});
    ExpectNear(root->transform->InverseTransformPoint({2, 1, 0}), {1, 0, 0});
}

// The world pose worked out from the local poses alone, as the cache must always answer.
Matrix4 Composed(const Transform* t) {
    Matrix4 m(1);
    // Climbs from the leaf to the root and puts each ancestor's matrix on the left, so a point
    // meets the leaf's scale, rotation and translation first and the root's last.
    for (; t; t = t->GetParent())
        m = glm::translate(Matrix4(1), t->GetLocalPosition()) * glm::mat4_cast(t->GetLocalRotation()) *
            glm::scale(Matrix4(1), t->GetLocalScale()) * m;
    return m;
}

TEST_F(TransformTest, CachedWorldPosesFollowEveryChangeUpTheHierarchy) {
    GameObject* a = Make("A");
    GameObject* b = Make("B", a->transform);
    GameObject* c = Make("C", b->transform);
    GameObject* other = Make("Other");
    other->transform->SetPosition({0, 3, 0});
    c->transform->SetLocalPosition({0, 0, 1});
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes build on one another, so their order matters. After the first three the leaf
    // stands at (6, 0, 0): its turned offset (1, 0, 0) doubled by the root's scale, plus the
    // root's 4.
    const Case cases[] = {
        {"root moved",
         [&] {
             a->transform->SetPosition({4, 0, 0});
         }},
        {"middle turned",
         [&] {
             b->transform->SetLocalRotation(math::Euler({0, 90, 0}));
         }},
        {"root scaled",
         [&] {
             a->transform->SetLocalScale({2, 2, 2});
         }},
        {"middle rotated in world space",
         [&] {
             // The leaf's offset and its forward both lie along world X by now, so of the pose
             // checks only TransformPoint can see this turn.
             b->transform->Rotate({30, 0, 0}, true);
         }},
        {"root translated",
         [&] {
             a->transform->Translate({0, 1, 0});
         }},
        {"middle given a new parent", [&] { b->transform->SetParent(other->transform, false); }},
        {"new parent moved",
         [&] {
             other->transform->SetEulerAngles({0, 0, 45});
         }},
        {"middle back to the root, world pose kept", [&] { b->transform->SetParent(a->transform); }},
        {"leaf moved in world space",
         [&] {
             c->transform->SetPosition({1, 2, 3});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.change);
        (void)c->transform->GetPosition();  // the pose is cached now
        const uint64_t version = c->transform->PoseVersion();
        k.apply();
        // A new version is due even when the world pose is kept, as in the move back to the root.
        EXPECT_NE(c->transform->PoseVersion(), version);
        const Matrix4 expected = Composed(c->transform);
        ExpectNear(c->transform->GetPosition(), Vector3(expected[3]));
        ExpectNear(c->transform->TransformPoint({1, 0, 0}), Vector3(expected * Vector4(1, 0, 0, 1)));
        // Column 2 is where +Z ends up. It is normalised because the root's scale doubles its
        // length.
        ExpectNear(c->transform->Forward(), glm::normalize(Vector3(expected[2])));
    }
    // B is back under A by now, so neither moving Other nor reading A may touch the leaf's
    // version.
    const uint64_t still = c->transform->PoseVersion();
    other->transform->SetPosition({9, 9, 9});  // no longer an ancestor
    (void)a->transform->GetPosition();
    EXPECT_EQ(c->transform->PoseVersion(), still);
}

}  // namespace
}  // namespace qf::testing
