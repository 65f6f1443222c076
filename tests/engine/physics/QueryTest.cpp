// Queries: sphere overlap with layer masks, boundaries and a stable order; ray and line casts with
// the first hit, triggers on request and the line of sight used by the target search.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsScene.h"

namespace qf::testing {
namespace {

using QueryTest = PhysicsTest;

// Keeps the order of the results, so comparing the names checks the order as well as the set.
std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found) out.push_back(c->gameObject->name);
    return out;
}

TEST_F(QueryTest, SphereOverlapHonoursTheLayerMaskAndCountsATouchingBoundary) {
    auto enemy = [&](const std::string& name, Vector3 p, int layer) {
        GameObject* o = Place(name, p);
        o->layer = layer;
        o->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) { c.SetRadius(0.5f); });
        return o;
    };
    enemy("Near", {3, 0, 0}, Layers::Enemy);
    enemy("OnTheEdge", {0, 0, 10.5f}, Layers::Enemy);  // its surface is exactly 10 away
    // With a radius of 0.5 its surface is 10.02 away, so it must be missing from the results
    // below, while the 10.5 above just touches and counts.
    enemy("JustOutside", {-10.52f, 0, 0}, Layers::Enemy);
    enemy("Dead", {2, 0, 0}, Layers::IgnoreBullet);
    enemy("Hero", {0, 0, 0}, Layers::Player);

    // The expected lists follow the order in which the objects were made, not their distance: the
    // hero stands at the very centre of the search and still comes last.
    const struct {
        const char* name;
        LayerMask mask;
        std::vector<std::string> expected;
    } cases[] = {
        {"enemies", LayerMask::GetMask({"Enemy"}), {"Near", "OnTheEdge"}},
        {"dead only", LayerMask::Of(Layers::IgnoreBullet), {"Dead"}},
        {"enemies and hero",
         LayerMask::Of(Layers::Enemy) | LayerMask::Of(Layers::Player),
         {"Near", "OnTheEdge", "Hero"}},
        {"nothing", LayerMask::Nothing(), {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 10, c.mask)), c.expected);
    }
}

TEST_F(QueryTest, ColliderBoundsEncloseTheShapeWhereItIsPlaced) {
    BoxCollider* box = Box("Crate", {1, 0, 0}, {2, 4, 2});
    Steps(1);
    Aabb b = box->GetBounds();
    EXPECT_NEAR(glm::distance(b.center, Vector3(1, 0, 0)), 0.0f, 1e-3f);
    EXPECT_TRUE(glm::all(glm::greaterThanEqual(b.extents, Vector3(1, 2, 1) - 1e-3f)));
    // The bounds may be up to 0.2 larger than the half sizes (1, 2, 1) on an axis, but smaller by
    // no more than rounding.
    EXPECT_TRUE(glm::all(glm::lessThanEqual(b.extents, Vector3(1, 2, 1) + 0.2f)))
        << "at most the collision margin more";
    box->SetEnabled(false);
    // A disabled collider reports bounds of no size instead of its last ones.
    EXPECT_EQ(box->GetBounds().extents, Vector3(0));
}

TEST_F(QueryTest, MovingAnObjectToAnotherLayerTakesItOutOfTheSearch) {
    GameObject* enemy = Place("Enemy", {2, 0, 0});
    enemy->layer = Layers::Enemy;
    enemy->AddComponent<SphereCollider>();
    LayerMask enemies = LayerMask::Of(Layers::Enemy);
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 5, enemies).size(), 1u);
    // No step runs between the change and the queries, so the new layer has to count at once.
    enemy->layer = Layers::IgnoreBullet;
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 5, enemies).empty());
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 5, enemies));
}

TEST_F(QueryTest, OverlapOrderIsTheOrderCollidersEnteredTheWorld) {
    BoxCollider* late = Box("Late", {0, 0, 0}, {1, 1, 1});
    for (const char* name : {"C", "A", "B"}) Box(name, {0, 0, 0}, {1, 1, 1});
    // Switching it off and on again moves the oldest collider to the end, which tells the order of
    // entering the world apart from the order of creation.
    late->SetEnabled(false);
    late->SetEnabled(true);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), (std::vector<std::string>{"C", "A", "B", "Late"}));
    // Four colliders overlap but there is room for two. The result is the number written, and the
    // buffer gets the first ones in the same order as the list above.
    Collider* buffer[2];
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, buffer), 2);
    EXPECT_EQ(buffer[0]->gameObject->name, "C");
}

TEST_F(QueryTest, LineOfSightFromTheEyeReportsTheTargetOrTheWallBetween) {
    GameObject* target = Place("Target", {0, 1, 8});
    target->AddComponentWith<CapsuleCollider>([](CapsuleCollider& c) { c.SetRadius(0.4f); });
    LayerMask obstacles = LayerMask::Everything();
    Vector3 eye(0, 1.5f, 0);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Linecast(eye, target->transform->GetPosition(), hit, obstacles));
    EXPECT_EQ(hit.collider->gameObject, target);
    // The target's axis is at z = 8 and its radius is 0.4, so the line meets the surface at 7.6.
    EXPECT_NEAR(hit.point.z, 7.6f, 0.05f);

    Box("Wall", {0, 1, 4}, {4, 3, 0.2f});
    ASSERT_TRUE(Physics::Linecast(eye, target->transform->GetPosition(), hit, obstacles));
    EXPECT_EQ(hit.collider->gameObject->name, "Wall");
    // The wall's near face is at z = 3.9, but the line also drops 0.5 over 8 units, so the
    // distance along it is a little longer: 3.9 * 8.0156 / 8, about 3.908.
    EXPECT_NEAR(hit.distance, 3.9f * glm::length(Vector3(0, -0.5f, 8)) / 8, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // A line that stops short of the wall meets nothing.
    EXPECT_FALSE(Physics::Linecast(eye, {0, 1.5f, 3.5f}, obstacles));
}

TEST_F(QueryTest, RaysSeeTriggersOnlyWhenAskedAndIgnoreWhatTheyStartIn) {
    Box("Volume", {0, 0, 5}, {2, 2, 2}, true);
    Box("Wall", {0, 0, 10}, {2, 2, 0.5f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject->name, "Volume");
    // The volume is centred at 5 and reaches 1 towards the ray. The wall further on is hit at 10 -
    // 0.25 = 9.75.
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, LayerMask::Everything(), QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->gameObject->name, "Wall");
    EXPECT_NEAR(hit.distance, 9.75f, 1e-4f);
    // This ray starts at the middle of the volume with triggers still included, so the wall is
    // reported because of the starting point and not because of a filter.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider->gameObject->name, "Wall");
    // The last argument is the length: 3.9 ends just before the volume's face at 4.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 3.9f));
}

TEST_F(QueryTest, QueriesFollowBodiesAndRotatedShapes) {
    GameObject* plank = Place("Plank", {0, 0, 5});
    plank->transform->SetEulerAngles({0, 45, 0});
    plank->AddComponentWith<BoxCollider>([](BoxCollider& b) { b.SetSize({4, 1, 0.2f}); });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // Turned by 45 degrees, the plank's face gives a normal with equal x and z parts of about
    // 0.707, both negative because it faces back towards the ray's start.
    EXPECT_NEAR(hit.normal.x, -std::sqrt(0.5f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -std::sqrt(0.5f), 1e-3f);

    Rigidbody* ball = Ball("Ball", {10, 0, 0});
    ball->SetVelocity({0, 0, 10});
    // 50 steps are one second, so the ball has moved from z = 0 to 10. The query must find it
    // there and no longer at its start.
    Steps(50);
    EXPECT_TRUE(Physics::CheckSphere({10, 0, 10}, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({10, 0, 0}, 0.1f));
}

}  // namespace
}  // namespace qf::testing
