// Navigation: baking ground with obstacles cut out, agents walking paths, the waypoint loop's use
// of remaining distance and has-path, disabled and off-mesh agents, bakes with no ground, and the
// mesh's triangles as the debug overlay reads them, and the bake of a lone template.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/content/Content.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// Builds small levels from box colliders, bakes them and watches agents walk. Ground and Obstacle
// differ in the walkable marker, which decides whether a box becomes floor or cuts into it. Order
// matters: the level is built, then baked, and only then can paths be asked for. Walks run in
// engine time through Frames, Seconds or StepUntil and are judged by remaining distance and by
// position. Other tests read the mesh through its debug triangles, let a scene load do the baking,
// or bake a template without placing it in the engine.
class NavigationTest : public EngineTest {
protected:
    // The default box is 1 high and centred at -0.5, so its top, the floor, lies at y = 0 and
    // reaches 10 to each side.
    GameObject* Ground(Vector3 center = {0, -0.5f, 0}, Vector3 size = {20, 1, 20}) {
        GameObject* g = Make("Ground");
        g->transform->SetPosition(center);
        g->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
        g->AddComponent<NavMeshWalkable>();
        return g;
    }
    // Has a collider but no walkable marker, so even a flat top does not count as ground.
    GameObject* Obstacle(const std::string& name, Vector3 center, Vector3 size) {
        GameObject* o = Make(name);
        o->transform->SetPosition(center);
        o->AddComponentWith<BoxCollider>([&](BoxCollider& b) { b.SetSize(size); });
        return o;
    }
    NavMeshAgent* Agent(Vector3 position, const std::string& name = "Goblin") {
        GameObject* o = Make(name);
        o->transform->SetPosition(position);
        return o->AddComponent<NavMeshAgent>();
    }
    // Leaves height out, since the baked mesh matches the floor's height only roughly.
    static float Flat(Vector3 a, Vector3 b) { return glm::length(Vector2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavigationTest, AgentWalksAroundAnObstacleAndStopsWithinItsStoppingDistance) {
    Ground();
    // Covers x from -5 to 5 and z from -0.5 to 0.5, right across the straight line from start to
    // goal.
    Obstacle("Wall", {0, 1, 0}, {10, 2, 1});
    NavMeshAgent* agent = Agent({0, 0, -5});
    ASSERT_TRUE(NavMesh::Bake());
    agent->SetStoppingDistance(0.5f);
    const Vector3 goal(0, 0, 5);
    ASSERT_TRUE(agent->SetDestination(goal));
    float widest = 0;
    bool arrived = engine->StepUntil(
        [&] {
            Vector3 p = agent->transform->GetPosition();
            // Sampled at every check, because the widest point is passed midway, well before the
            // walk ends.
            widest = std::max(widest, std::abs(p.x));
            // Half the wall's depth plus 0.4 of the agent's default radius of 0.5; the missing 0.1
            // is slack for the mesh's coarseness.
            EXPECT_FALSE(std::abs(p.x) < 5 && std::abs(p.z) < 0.5f + 0.4f)
                << "inside the wall at " << p.x << ", " << p.z;
            // Distance alone would be met while the agent is still braking, so arrival also asks
            // for a standstill.
            return !agent->IsPathPending() && agent->GetRemainingDistance() <= 0.5f &&
                   glm::length(agent->GetVelocity()) < 1e-3f;
        },
        20);
    ASSERT_TRUE(arrived);
    // The wall ends at x = 5, so going past that shows the agent went round it.
    EXPECT_GT(widest, 5);
    EXPECT_LE(Flat(agent->transform->GetPosition(), goal), 0.5f + 0.05f);
    Vector3 rest = agent->transform->GetPosition();
    Seconds(1);
    EXPECT_LT(glm::length(agent->transform->GetPosition() - rest), 1e-3f);
    // The path outlives the arrival, so HasPath on its own doesn't tell that a walk is over.
    EXPECT_TRUE(agent->HasPath());
}

// A planner's path: the corners of the walk around a wall, from start to goal; a goal off any
// ground that joins the start ends the path at the nearest reachable point.
TEST_F(NavigationTest, APathGoesAroundTheWallAndAnUnjoinedGoalEndsAsNearAsTheMeshAllows) {
    Ground();
    Obstacle("Wall", {0, 1, 0}, {10, 2, 1});
    Ground({40, -0.5f, 0}, {10, 1, 10});  // an island
    std::vector<Vector3> corners;
    // The boxes are in place, but paths come from the baked mesh and not from the colliders.
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners)) << "nothing baked yet";
    ASSERT_TRUE(NavMesh::Bake());
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}, corners));
    // Start, goal and at least one bend; a straight walk would have just two corners.
    ASSERT_GE(corners.size(), 3u);
    EXPECT_LT(Flat(corners.front(), {0, 0, -5}), 0.1f);
    EXPECT_LT(Flat(corners.back(), {0, 0, 5}), 0.1f);
    bool around = false;
    // The wall's end is at 5, less 0.1 of slack. One corner out there is enough to prove the
    // detour.
    for (const Vector3& c : corners) around |= std::abs(c.x) > 4.9f;
    EXPECT_TRUE(around);
    EXPECT_FALSE(NavMesh::CalculatePath({0, 0, -5}, {40, 0, 0}, corners));
    ASSERT_FALSE(corners.empty());
    // The start's ground ends at x = 10 and the island begins at 35, so 10.5 tells the two apart.
    EXPECT_LT(corners.back().x, 10.5f) << "ends on the start's ground";
}

// A crowd far beyond the first room it has: every agent, early or late, gets onto the mesh and walks.
TEST_F(NavigationTest, EveryAgentOfALargeCrowdWalks) {
    Ground({0, -0.5f, 0}, {60, 1, 60});
    std::vector<NavMeshAgent*> agents;
    // Five rows of thirty, 1.5 apart: x from -22.5 to 21, z from -20 to -14. These agents exist
    // before there is a mesh and must join it once it is baked.
    for (int i = 0; i < 150; ++i)
        agents.push_back(Agent({-22.5f + 1.5f * float(i % 30), 0, -20.0f + 1.5f * float(i / 30)}));
    ASSERT_TRUE(NavMesh::Bake());
    // The same block again at z from 5 to 11, added to a finished mesh, so both ways of joining
    // are covered.
    for (int i = 0; i < 150; ++i)
        agents.push_back(Agent({-22.5f + 1.5f * float(i % 30), 0, 5.0f + 1.5f * float(i / 30)}));
    std::vector<Vector3> starts;
    for (NavMeshAgent* a : agents) {
        starts.push_back(a->transform->GetPosition());
        // The same shift for everyone: the crowd moves as a block and keeps its spacing, so
        // nobody's goal is taken by a neighbour.
        EXPECT_TRUE(a->SetDestination(a->transform->GetPosition() + Vector3(0, 0, 3))) << a->gameObject->name;
    }
    Seconds(2);
    int walked = 0;
    // One unit of the three is enough to count as walking, which leaves time for speeding up.
    for (size_t i = 0; i < agents.size(); ++i)
        if (agents[i]->transform->GetPosition().z > starts[i].z + 1) ++walked;
    EXPECT_EQ(walked, 300);
    EXPECT_EQ(NavigationWorld::Of(*engine).GetStatistics().agents, 300);
}

// The boss's waypoint loop: walk to a point, wait until the path is nearly done, move on.
TEST_F(NavigationTest, RemainingDistanceAndHasPathCarryAWaypointLoop) {
    Ground();
    NavMeshAgent* agent = Agent({-6, 0, -6}, "Valkyr");
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_FALSE(agent->HasPath());
    // With no path the distance is 0, which looks like an arrival. That is why the loop below asks
    // HasPath as well.
    EXPECT_EQ(agent->GetRemainingDistance(), 0);
    agent->SetSpeed(2);
    const Vector3 waypoints[] = {{6, 0, -6}, {6, 0, 6}, {-6, 0, 6}};
    for (const Vector3& w : waypoints) {
        ASSERT_TRUE(agent->SetDestination(w));
        EXPECT_TRUE(agent->IsPathPending());
        // Infinite while the path is pending, so a "nearly there" check can't fire before the path
        // is known.
        EXPECT_TRUE(std::isinf(agent->GetRemainingDistance()));
        Frames(1);
        EXPECT_FALSE(agent->IsPathPending());
        EXPECT_TRUE(agent->HasPath());
        // Nothing stands on this floor, so the path's length equals the straight distance.
        EXPECT_NEAR(agent->GetRemainingDistance(), Flat(agent->transform->GetPosition(), w), 0.1f);
        Seconds(0.5f);
        float last = agent->GetRemainingDistance();
        // A waypoint counts as reached from 1 unit away, so the next leg starts a little short of
        // it.
        while (agent->HasPath() && agent->GetRemainingDistance() > 1) {
            Seconds(0.2f);
            // At speed 2 the agent covers about 0.4 units between two looks, so the distance has
            // to shrink every time.
            ASSERT_LT(agent->GetRemainingDistance(), last);
            last = agent->GetRemainingDistance();
            // Keeps a stuck agent from looping forever. The clock runs over all three legs, which
            // at 12 units each and speed 2 need about 18 seconds.
            ASSERT_LT(engine->GetTime().gameTime, 60.0) << "never arrived";
        }
        // The loop leaves at most 1 unit of path; 0.05 allows for the gap between that and the
        // flat distance.
        EXPECT_LE(Flat(agent->transform->GetPosition(), w), 1.05f);
    }
}

TEST_F(NavigationTest, DestinationBelowTheFloorIsProjectedOntoTheMesh) {
    Ground();
    NavMeshAgent* agent = Agent({0, 0, 0});
    ASSERT_TRUE(NavMesh::Bake());
    Vector3 hero(4, 0, 4);
    ASSERT_TRUE(agent->SetDestination(hero - Vector3(1, 1, 1)));  // how the chase aims
    // The aim is (3, -1, 3), one unit under the floor. Only its height is corrected: y comes back
    // near 0 and x stays 3.
    EXPECT_NEAR(agent->GetDestination().y, 0, 0.15f);
    EXPECT_NEAR(agent->GetDestination().x, 3, 1e-3f);
    ASSERT_TRUE(engine->StepUntil([&] { return agent->HasPath() && agent->GetRemainingDistance() < 0.1f; }, 10));
    EXPECT_LT(Flat(agent->transform->GetPosition(), {3, 0, 3}), 0.1f);
}

TEST_F(NavigationTest, DisabledAgentDoesNotMoveAndComesBackWithoutItsOldPath) {
    Ground();
    NavMeshAgent* agent = Agent({-5, 0, 0});
    ASSERT_TRUE(NavMesh::Bake());
    ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
    Seconds(0.5f);
    agent->SetEnabled(false);
    Vector3 held = agent->transform->GetPosition();
    // A disabled agent refuses orders. The stop request below is not remembered either, so
    // IsStopped still reads false.
    EXPECT_FALSE(agent->SetDestination({-5, 0, 5}));
    agent->SetStopped(true);
    EXPECT_FALSE(agent->IsStopped());
    EXPECT_FALSE(agent->Warp({0, 0, 0}));
    Seconds(2);
    // Compared exactly, since nothing may write to the transform while the agent is disabled.
    EXPECT_EQ(agent->transform->GetPosition(), held);
    agent->SetEnabled(true);
    // Enabling doesn't bring the old destination back; whoever enables the agent has to set a new
    // one.
    EXPECT_FALSE(agent->HasPath());
    Seconds(2);
    // Two seconds of a resumed walk would have carried it far beyond this margin.
    EXPECT_LT(glm::length(agent->transform->GetPosition() - held), 0.05f);
    EXPECT_TRUE(agent->SetDestination({5, 0, 0}));
}

TEST_F(NavigationTest, StoppedAgentHaltsAtOnceAndWalksOnWhenReleased) {
    Ground();
    NavMeshAgent* agent = Agent({-8, 0, 0});
    ASSERT_TRUE(NavMesh::Bake());
    ASSERT_TRUE(agent->SetDestination({8, 0, 0}));
    Seconds(1);
    agent->SetStopped(true);
    // Gives the stop one frame to act before the resting place is read.
    Frames(1);
    Vector3 held = agent->transform->GetPosition();
    Seconds(1);
    EXPECT_LT(glm::length(agent->transform->GetPosition() - held), 1e-3f);
    // Stopping keeps the path, so the release below needs no new destination.
    EXPECT_TRUE(agent->HasPath());
    agent->SetStopped(false);
    ASSERT_TRUE(engine->StepUntil([&] { return agent->GetRemainingDistance() <= 0.1f; }, 10));
    EXPECT_LT(Flat(agent->transform->GetPosition(), {8, 0, 0}), 0.1f);
}

TEST_F(NavigationTest, AgentTurnsTowardsWhereItGoesOnlyWithRotationUpdatesOn) {
    Ground();
    // Both agents start out facing +Z and walk along +X, a turn of 90 degrees. Their lanes are 6
    // apart, so neither has to make way for the other.
    NavMeshAgent* turning = Agent({-5, 0, -3}, "Turning");
    NavMeshAgent* fixed = Agent({-5, 0, 3}, "Fixed");
    fixed->SetUpdateRotation(false);
    ASSERT_TRUE(NavMesh::Bake());
    turning->SetDestination({5, 0, -3});
    fixed->SetDestination({5, 0, 3});
    Seconds(1.5f);
    EXPECT_LT(math::Angle(turning->transform->Forward(), {1, 0, 0}), 5);
    // This agent walks sideways and still faces the way it started.
    EXPECT_LT(math::Angle(fixed->transform->Forward(), {0, 0, 1}), 1e-3f);
}

TEST_F(NavigationTest, AgentOffTheMeshReportsItAndStaysPut) {
    Ground();
    // Far outside the ground, which ends at 10.
    NavMeshAgent* lost = Agent({100, 0, 100}, "LostGoblin");
    ASSERT_TRUE(NavMesh::Bake());
    EXPECT_FALSE(lost->IsOnNavMesh());
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    // Asked a second time on purpose: the message checked next must have been logged only once.
    EXPECT_FALSE(lost->SetDestination({0, 0, 0}));
    EXPECT_EQ(PlatformLog::Count("NavMeshAgent on 'LostGoblin' is not on a navigation mesh"), 1u);
    Seconds(1);
    // Compared exactly: an agent without a mesh is not pulled towards the nearest ground.
    EXPECT_EQ(lost->transform->GetPosition(), Vector3(100, 0, 100));
    EXPECT_EQ(lost->GetRemainingDistance(), 0);
    // Warp works from off the mesh and is the way back onto it.
    EXPECT_TRUE(lost->Warp({1, 0, 1}));
    EXPECT_TRUE(lost->IsOnNavMesh());
}

TEST_F(NavigationTest, BakeWithoutGroundIsReportedAndLeavesAgentsOffTheMesh) {
    Obstacle("Rock", {0, 0, 0}, {2, 2, 2});
    GameObject* surface = Make("LevelNavigation");
    // The surface adds no ground of its own; its object's name is what the report has to mention.
    surface->AddComponent<NavMeshSurface>();
    NavMeshAgent* agent = Agent({0, 1, 0});
    EXPECT_FALSE(NavMesh::Bake());
    EXPECT_TRUE(PlatformLog::Contains("NavMeshSurface on 'LevelNavigation'"));
    EXPECT_TRUE(PlatformLog::Contains("found nothing to walk on"));
    EXPECT_FALSE(NavMesh::IsBaked());
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    // Runs on with an agent that has no mesh; these frames only have to get through.
    Seconds(0.5f);
}

TEST_F(NavigationTest, ActivatingASceneBakesItsGround) {
    // Takes the load delay away, so the scene is up within the three frames below.
    engine->Scenes().loadSeconds = 0;
    NavMeshAgent* agent = nullptr;
    engine->Scenes().Register("Arena", [&] {
        Ground();
        Obstacle("Pillar", {0, 1, 0}, {2, 2, 2});
        agent = Agent({-5, 0, 0});
    });
    engine->Scenes().LoadScene("Arena");
    Frames(3);
    ASSERT_NE(agent, nullptr);
    // The test never calls Bake itself, so the mesh must come from activating the scene.
    EXPECT_TRUE(NavMesh::IsBaked());
    EXPECT_TRUE(agent->IsOnNavMesh());
    NavMeshHit hit;
    // The pillar reaches 1 unit to each side, so no floor lies within 0.5 of its centre.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f));  // under the pillar
    // Half a unit above open floor, well within the search distance of 1.
    EXPECT_TRUE(NavMesh::SamplePosition({5, 0.5f, 5}, hit, 1));
    EXPECT_NEAR(hit.position.y, 0, 0.15f);
}

TEST_F(NavigationTest, DebugTrianglesLieOnTheFloorAndAroundTheObstacle) {
    Ground({0, -0.5f, 0}, {10, 1, 10});
    Obstacle("Pillar", {1, 1, -1}, {2, 2, 2});  // its footprint: x in [0, 2], z in [-2, 0]
    // Kept in a variable so that the tolerance below uses the cell height of this very bake.
    NavMeshBuildSettings settings;
    ASSERT_TRUE(NavMesh::Bake(settings));
    std::vector<Vector3> triangles;
    NavMesh::DebugTriangles(triangles);
    ASSERT_FALSE(triangles.empty());
    // Three vertices in a row form one triangle.
    ASSERT_EQ(triangles.size() % 3, 0u);
    // Heights are only as fine as the bake's cells, and the detail mesh may stray by one more.
    const float tolerance = 2 * settings.cellHeight;
    for (const Vector3& v : triangles) ASSERT_NEAR(v.y, 0, tolerance) << "at " << v.x << ", " << v.z;
    for (size_t i = 0; i < triangles.size(); i += 3) {
        // Corners may lie on the edge of the cut, so the centre decides. The pillar stands off the
        // middle, so a mirrored axis would put triangles inside its footprint.
        Vector3 centre = (triangles[i] + triangles[i + 1] + triangles[i + 2]) / 3.0f;
        EXPECT_FALSE(centre.x > 0 && centre.x < 2 && centre.z > -2 && centre.z < 0)
            << "triangle centred inside the pillar at " << centre.x << ", " << centre.z;
    }
    // Called again, the same vector is refilled rather than added to.
    const size_t count = triangles.size();
    NavMesh::DebugTriangles(triangles);
    EXPECT_EQ(triangles.size(), count);
}

TEST_F(NavigationTest, DebugTrianglesAreEmptyWithoutABakedMesh) {
    std::vector<Vector3> triangles{Vector3(1), Vector3(2), Vector3(3)};  // left from an earlier frame
    NavMesh::DebugTriangles(triangles);
    EXPECT_TRUE(triangles.empty()) << "never baked";

    GameObject* ground = Ground();
    ASSERT_TRUE(NavMesh::Bake());
    // The ground is still there; only the mesh is dropped.
    NavMesh::Clear();
    NavMesh::DebugTriangles(triangles);
    EXPECT_TRUE(triangles.empty()) << "cleared";

    Obstacle("Rock", {0, 0, 0}, {2, 2, 2});
    // Removed at once, since no frame runs before the next bake and the ground would otherwise
    // still be found.
    engine->DestroyImmediate(ground);
    EXPECT_FALSE(NavMesh::Bake());
    NavMesh::DebugTriangles(triangles);
    EXPECT_TRUE(triangles.empty()) << "baked with nothing to walk on";
}

TEST_F(NavigationTest, TemplatesSetAgentAndSurfaceFieldsByName) {
    // The templates name their components by type, so those types have to be registered before the
    // text is loaded.
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    TemplateResult goblin = Resources::LoadFromText(R"({"name": "Goblin", "components": [
        {"type": "NavMeshAgent", "speed": 2.5, "angularSpeed": 240, "stoppingDistance": 0.7, "updateRotation": false}]})",
                                                    "goblin.json");
    ASSERT_TRUE(goblin) << goblin.Error();
    TemplateResult arena = Resources::LoadFromText(R"({"name": "Arena", "components": [
        {"type": "NavMeshSurface", "settings": {"agentRadius": 0.3, "cellSize": 0.1}}],
        "children": [{"name": "Floor", "components": [{"type": "BoxCollider", "size": [10, 1, 10]},
                                                      {"type": "NavMeshWalkable"}]}]})",
                                                   "arena.json");
    ASSERT_TRUE(arena) << arena.Error();
    // Lowering the tree by 0.5 puts the top of the floor at y = 0, where the goblin is placed.
    engine->Instantiate(*arena.Get(), {0, -0.5f, 0}, math::Identity());
    NavMeshAgent* agent = engine->Instantiate(*goblin.Get(), {0, 0, 0}, math::Identity())->GetComponent<NavMeshAgent>();
    EXPECT_FLOAT_EQ(agent->GetSpeed(), 2.5f);
    EXPECT_FLOAT_EQ(agent->GetAngularSpeed(), 240);
    EXPECT_FLOAT_EQ(agent->GetStoppingDistance(), 0.7f);
    EXPECT_FALSE(agent->UpdatesRotation());
    ASSERT_TRUE(NavMesh::Bake());  // with the surface's settings: ground up to 0.3 from the edge
    NavMeshHit hit;
    // The floor ends at x = 5. A radius of 0.3 leaves mesh up to about 4.7, while the default 0.5
    // would stop it near 4.5.
    ASSERT_TRUE(NavMesh::SamplePosition({5, 0, 0}, hit, 1));
    EXPECT_GT(hit.position.x, 4.5f);  // nearer the edge than the default radius of 0.5 allows
    EXPECT_TRUE(agent->IsOnNavMesh());
}

// A template's own mesh: a doorway in a wall joins the two halves of the floor; a door moved by a
// Rigidbody and an inactive wall cut nothing; a template without ground says so; the engine's
// mesh is left alone.
TEST_F(NavigationTest, ATemplateIsBakedOnItsOwnAsASceneHoldingItWouldBe) {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    // Both arguments are raw JSON spliced into the text: doorway adds keys and ends with a comma,
    // door adds a component and starts with one. An empty string for either leaves the text valid.
    auto load = [](const std::string& doorway, const std::string& door) {
        return Resources::LoadFromText(R"({"name": "Yard", "children": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [20, 1, 20]}, {"type": "NavMeshWalkable"}]},
            {"name": "WallLeft", "position": [-6, 1, 0], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]},
            {"name": "WallRight", "position": [6, 1, 0], "components": [{"type": "BoxCollider", "size": [8, 2, 1]}]},
            {"name": "Doorway", "position": [0, 1, 0], )" +
                                           doorway + R"(
             "components": [{"type": "BoxCollider", "size": [4, 2, 1]}]},
            {"name": "Door", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [4, 2, 0.3]})" +
                                           door + R"(]},
            {"name": "Trigger", "position": [0, 1, 0],
             "components": [{"type": "BoxCollider", "size": [4, 2, 1], "isTrigger": true}]}]})",
                                       "yard.json");
    };
    // The side walls leave a gap at x from -2 to 2, and these points face each other through it.
    const Vector3 from(0, 0, -6), to(0, 0, 6);
    std::vector<Vector3> corners;
    struct Case {
        const char* what;
        std::string doorway, door;
        bool joined;
    };
    // The second and third cases each change one thing from the first, so a lost connection points
    // to its cause. The trigger box fills the doorway in all of them, so the first case also shows
    // that a trigger cuts nothing.
    const Case cases[] = {
        {"an inactive wall in the doorway, a door on a Rigidbody", R"("active": false,)",
         R"(, {"type": "Rigidbody", "isKinematic": true})", true},
        {"the doorway walled up", "", R"(, {"type": "Rigidbody", "isKinematic": true})", false},
        {"a solid door without a Rigidbody", R"("active": false,)", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TemplateResult yard = load(c.doorway, c.door);
        ASSERT_TRUE(yard) << yard.Error();
        // Baked straight from the template, which is never instantiated here.
        TreeNavMesh mesh(*yard.Get());
        ASSERT_TRUE(mesh.IsBaked()) << mesh.Error();
        EXPECT_EQ(mesh.CalculatePath(from, to, corners), c.joined);
        NavMeshHit hit;
        // The far half has mesh in every case, so a missing path is down to the doorway and not to
        // missing floor.
        EXPECT_TRUE(mesh.SamplePosition(to, hit, 1));
    }
    // None of these bakes may reach the mesh that the engine's own agents use.
    EXPECT_FALSE(NavMesh::IsBaked());

    TemplateResult bare = Resources::LoadFromText(
        R"({"name": "Bare", "children": [{"name": "Wall", "components": [{"type": "BoxCollider"}]}]})", "bare.json");
    ASSERT_TRUE(bare) << bare.Error();
    TreeNavMesh none(*bare.Get());
    EXPECT_FALSE(none.IsBaked());
    EXPECT_NE(none.Error().find("found nothing to walk on"), std::string::npos) << none.Error();
    // The vector may still hold corners from the last case, and the failed call has to empty it.
    EXPECT_FALSE(none.CalculatePath(from, to, corners));
    EXPECT_TRUE(corners.empty());
}

}  // namespace
}  // namespace qf::testing
