// The boss: the PointToPoint walk that attacks only at a waypoint, the smash that opens a crack
// once per loop, the homing arrows, the beam once per loop, the waypoint pick and the death.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "game/enemies/CrackController.h"
#include "game/enemies/Valkyr.h"
#include "game/player/BeamEffect.h"
#include "game/player/MoveTowardsTarget.h"
#include "tests/game/enemies/RangedFixture.h"

namespace quiverfall::testing {
namespace {

// A boss controller that plays its looping attack state from the start (loop of 1 s).
constexpr const char* kBossAttacking = R"({"name": "BossAttacking",
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "isAttack", "type": "bool"},
                 {"name": "isDeath", "type": "trigger"}, {"name": "isWalking", "type": "bool"},
                 {"name": "isRunning", "type": "trigger"}, {"name": "Forwards", "type": "float"}],
  "states": [{"name": "Attack", "length": 1, "loop": true, "hooks": [{"type": "ValkyrBehaviour", "fields": {"attackTime": 0.7}}]}]})";

// Each test sets the stage, steps the headless engine frame by frame and reads back the kind's own
// fields, the cracks and arrows it made or the log lines. A hero is placed before the boss is
// built, and the walking tests lay down the ground before both. Boss() covers walking and
// decisions, which run on the kind's own timers, while Attacking() adds the looping animation that
// drives the smash and the beam. The crack tests that need exact times leave the boss out and call
// GenerateCrack directly.
class BossTest : public RangedTest {
protected:
    // The kind, the walk and the waypoints are assigned after MakeThrower returns, so anything
    // that runs during the build itself still sees their earlier values.
    Thrower<Valkyr> Boss(EnemyName kind, EnemyAlertType walk, std::vector<qf::Vector3> waypoints = {},
                         std::vector<qf::Vector3> shootAt = {{0, 2, 0}}) {
        auto b = MakeThrower<Valkyr>({0, 0, 0}, 20, 0, shootAt, 0.1f, 0.1f);
        b.kind->enemyName = kind;
        b.kind->enemyAlertType = walk;
        // Each waypoint is an object of its own without a parent, so it stays put in the world
        // while the boss walks.
        for (qf::Vector3 w : waypoints) b.kind->petrollingPointss.emplace_back(Point(w));
        return b;
    }
    // Replaces the controller the enemy was built with. Tests call it last, once the crack or beam
    // is wired up, because the attack loop and its hook at 0.7 are timed from here.
    void Attacking(Thrower<Valkyr>& b) { b.enemy.animator->SetController(Controller(kBossAttacking)); }
};

TEST_F(BossTest, APointToPointBossAttacksOnlyWhileStandingAtAWaypoint) {
    // Both passes must alternate between standing and not standing; without waypoints only the
    // check that the boss walked is dropped.
    for (bool withWaypoints : {true, false}) {
        SCOPED_TRACE(withWaypoints ? "two waypoints" : "no waypoints");
        Ground();
        Hero({0, 0, 4});
        auto b = Boss(EnemyName::Golem, EnemyAlertType::PointToPoint,
                      withWaypoints ? std::vector<qf::Vector3>{{6, 0, 0}, {-6, 0, 0}} : std::vector<qf::Vector3>{});
        b.kind->pointStay = 1;
        b.kind->wayPointAgentSpeed = 4;
        int decisions = 0, stays = 0, walkingDecisions = 0;
        float stayed = 0, longest = 0;
        float last = 0;
        bool standing = false, started = false;
        for (int frame = 0; frame < 60 * 12; ++frame) {
            Frames(1);
            const float t = b.kind->tempTime;
            // The cycle's own start sets the timer to 0 too.
            if (t < last && started) {
                // The timer only falls when it is reset, so a value below the previous frame's
                // counts as one attack decision.
                ++decisions;
                if (!b.kind->canAttackOnReach) ++walkingDecisions;
            }
            last = t;
            // Updated after the check, so the check sees the previous frame's state and the reset
            // on the very frame the cycle starts is not counted.
            started = b.kind->aiCycleStarted;
            if (b.kind->canAttackOnReach) {
                // Only the change from walking to standing counts as a new stay, while the time
                // below grows by one frame, 1/60 s, for as long as it lasts.
                if (!standing) ++stays;
                stayed += 1.0f / 60;
            } else if (standing) {
                // A stay is measured only when it ends, so one still open at the last frame is
                // left out. A full stay of 1 s is 60 frames, and the tolerance of 0.05 s allows
                // three either way.
                longest = std::max(longest, stayed);
                stayed = 0;
            }
            standing = b.kind->canAttackOnReach;
        }
        EXPECT_GE(stays, 2);
        EXPECT_GT(decisions, 4);
        EXPECT_EQ(walkingDecisions, 0) << "no attack between waypoints";
        EXPECT_NEAR(longest, 1.0f, 0.05f) << "it stands for pointStay";
        if (withWaypoints) {
            // Read once, at the last frame, so a change to the speed, pointStay or the 12 s run
            // can catch the boss crossing the middle between its points at x 6 and -6.
            EXPECT_GT(std::abs(b.enemy.object->transform->GetPosition().x), 3) << "it walked";
        }
        // The first boss has to be gone before the second pass builds its own. Ground and hero are
        // not removed; the next pass makes new ones.
        engine->Destroy(b.enemy.object);
        Frames(1);
    }
}

TEST_F(BossTest, ATacticalBossKeepsWalkingItsWaypointsWhileItAttacks) {
    Ground();
    Hero({0, 0, 4});
    auto b = Boss(EnemyName::Golem, EnemyAlertType::Tactical, {{5, 0, 0}, {-5, 0, 0}});
    std::set<int> visited;
    int decisions = 0;
    float last = 0;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        Frames(1);
        if (b.kind->aiCycleStarted && b.kind->tempTime < last) ++decisions;
        last = b.kind->tempTime;
        const float x = b.enemy.object->transform->GetPosition().x;
        // The points lie at x 5 and -5, so passing 4 leaves one unit for stopping short. The set
        // keeps repeated laps from counting twice.
        if (x > 4) visited.insert(0);
        if (x < -4) visited.insert(1);
    }
    EXPECT_EQ(visited, (std::set<int>{0, 1})) << "both waypoints reached";
    EXPECT_GT(decisions, 5) << "attacking all along";
    EXPECT_FALSE(b.kind->canAttackOnReach) << "only a PointToPoint boss stands to attack";
}

TEST_F(BossTest, WithoutWaypointsTheNextPointIsTheCurrentOneAndNothingAdvances) {
    Hero({0, 0, 4});
    auto b = Boss(EnemyName::Golem, EnemyAlertType::None);
    Frames(1);
    EXPECT_EQ(b.kind->GetNextPoint(), nullptr);
    EXPECT_EQ(b.kind->petrollingIndex, 0);
    b.kind->petrollingPointss = {qf::Handle<qf::Transform>(Point({1, 0, 0})),
                                 qf::Handle<qf::Transform>(Point({2, 0, 0}))};
    // The call hands out the point at the current index and then advances, so from index 0 two
    // points come out as first, second, first again.
    EXPECT_EQ(b.kind->GetNextPoint(), b.kind->petrollingPointss[0].Get());
    EXPECT_EQ(b.kind->GetNextPoint(), b.kind->petrollingPointss[1].Get());
    EXPECT_EQ(b.kind->GetNextPoint(), b.kind->petrollingPointss[0].Get());
}

TEST_F(BossTest, TheSmashCracksOncePerLoopAndEveryCrackGoesThreeSecondsAfterItWasMade) {
    Hero({0, 0, 6});
    auto b = Boss(EnemyName::Hercules, EnemyAlertType::None);
    qf::GameObject* prefab = engine->CreateTemplate("Crack");
    prefab->AddComponent<qf::BoxCollider>()->SetTrigger(true);
    auto* crack = b.enemy.object->AddComponent<CrackController>();
    // The prefab and the position are set before Attacking() starts the loop, since the first
    // smash comes only 0.7 s later.
    crack->crackPrefab = qf::TemplateRef("test/Crack", prefab);
    crack->position = Point({0, 0, 1});
    Attacking(b);
    // Every crack made, with the time it appeared.
    std::vector<std::pair<qf::Handle<qf::GameObject>, float>> cracks;
    float now = 0;
    for (int frame = 0; frame < 60 * 7; ++frame) {
        Frames(1);
        now += 1.0f / 60;
        // The controller keeps only its latest crack, so a new one shows as a handle that differs
        // from the last recorded. Keeping handles rather than pointers lets a destroyed crack read
        // as false later.
        if (crack->crack && (cracks.empty() || cracks.back().first.Get() != crack->crack.Get()))
            cracks.push_back({crack->crack, now});
    }
    // Loops of 1 s, the smash at 70 % of each, the crack 1.2 s after the smash.
    ASSERT_GE(cracks.size(), 5u);
    // The delay of 1.2 s is longer than the loop, so waits overlap: the smash at 1.7 s falls
    // before the first crack appears at 1.9 s. Each wait must run on its own for the spacing to
    // stay 1 s.
    for (size_t i = 1; i < cracks.size(); ++i) EXPECT_NEAR(cracks[i].second - cracks[i - 1].second, 1.0f, 0.04f);
    EXPECT_NEAR(cracks[0].second, 0.7f + 1.2f, 0.05f);
    // The first two (made 1 s apart) each go 3 s after they appeared, whatever came after them.
    EXPECT_FALSE(cracks[0].first);
    // Made at about 2.9 s, this one is due to go at 5.9 s, well inside the 7 s run; the last, made
    // at about 6.9 s, must still be there.
    EXPECT_FALSE(cracks[1].first);
    const float last = cracks.back().second;
    EXPECT_TRUE(cracks.back().first) << "made " << now - last << " s ago";
}

TEST_F(BossTest, CracksMadeOneSecondApartBothGoOnTime) {
    Hero({0, 0, 6});
    qf::GameObject* prefab = engine->CreateTemplate("Crack");
    auto* crack = Make("Smash")->AddComponent<CrackController>();
    crack->crackPrefab = qf::TemplateRef("test/Crack", prefab);
    Frames(1);
    crack->GenerateCrack({0, 0, 1});
    // Copied because the next GenerateCrack puts the new crack in the same field.
    qf::Handle<qf::GameObject> first = crack->crack;
    Seconds(1);
    crack->GenerateCrack({0, 0, 1});
    qf::Handle<qf::GameObject> second = crack->crack;
    // The two waits bracket the limit: the first crack is 2.95 s old here and 3.05 s after the
    // next step, when the second is only 2.05 s old.
    Seconds(1.95f);
    EXPECT_TRUE(first && second);
    Seconds(0.1f);
    EXPECT_FALSE(first) << "gone 3 s after it was made";
    EXPECT_TRUE(second) << "the later crack keeps its own 3 s";
    Seconds(1);
    EXPECT_FALSE(second);
}

TEST_F(BossTest, ACrackOpensFlatTowardTheHeroAtTheHerosHeight) {
    Hero({4, 1.5f, 4});
    qf::GameObject* prefab = engine->CreateTemplate("Crack");
    // The height of 0.2 differs from the other two sides, so the checks can tell that only the
    // width and length open up while the height is kept.
    prefab->transform->SetLocalScale({1, 0.2f, 1});
    auto* crack = Make("Smash")->AddComponent<CrackController>();
    crack->crackPrefab = qf::TemplateRef("test/Crack", prefab);
    Frames(1);
    crack->GenerateCrack({0, 0, 0});
    qf::Transform* made = crack->crack->transform;
    EXPECT_NEAR(made->GetPosition().y, 1.5f, 1e-4f);
    EXPECT_NEAR(made->GetLocalScale().x, 0, 1e-4f);
    EXPECT_NEAR(made->GetLocalScale().y, 0.2f, 1e-4f);
    // From the origin the hero stands 4 along x and 4 along z, which is a turn of 45 degrees. His
    // height of 1.5 must not tilt the crack, so the pitch stays 0.
    EXPECT_NEAR(made->GetEulerAngles().y, 45, 0.01f);
    EXPECT_NEAR(made->GetEulerAngles().x, 0, 0.01f);
    Seconds(0.6f);
    EXPECT_NEAR(made->GetLocalScale().x, 1, 1e-4f);
    EXPECT_NEAR(made->GetLocalScale().z, 1, 1e-4f);
}

TEST_F(BossTest, ValkiyerArrowsLeaveWithoutVelocityAndFlyAtTheHerosArrowPoint) {
    Hero({0, 0, 8});
    gameManager->playerArrowPoint = Point({0, 1, 8});
    auto b = Boss(EnemyName::Valkiyer, EnemyAlertType::None, {}, {{0, 2, 0}});
    qf::GameObject* arrow = engine->CreateTemplate("Arrow");
    arrow->AddComponentWith<qf::SphereCollider>([](qf::SphereCollider& s) { s.SetTrigger(true); });
    auto* body = arrow->AddComponentWith<qf::Rigidbody>([](qf::Rigidbody& rb) { rb.SetUseGravity(false); });
    arrow->AddComponentWith<MoveTowardsTarget>([body](MoveTowardsTarget& m) {
        m.rb = body;
        m.forceMagnitude = 10;
    });
    b.kind->bullet = qf::TemplateRef("test/Arrow", arrow);
    Seconds(1.1f);
    b.kind->velocity = {5, 5, 5};  // a stale aim is not used
    b.kind->ShootArrow();
    qf::Rigidbody* shot = b.kind->poolRB[0].Get();
    // From the throw point at height 2 to the arrow point at height 1 and 8 ahead the way is (0,
    // -1, 8), so the expected velocity is about (0, -1.24, 9.92).
    const qf::Vector3 toPoint = qf::math::Normalized(qf::Vector3(0, 1, 8) - qf::Vector3(0, 2, 0));
    ASSERT_TRUE(shot->gameObject->ActiveSelf());
    // Only its mover's push (10 units of impulse on a body of mass 1): no launch velocity.
    EXPECT_LT(glm::length(shot->GetVelocity() - 10.0f * toPoint), 1e-3f);
    EXPECT_GT(glm::dot(shot->transform->Forward(), toPoint), 0.999f) << "it faces the arrow point";
    Seconds(0.3f);
    const qf::Vector3 moved = shot->transform->GetPosition() - qf::Vector3(0, 2, 0);
    // Stops the test if the arrow has hardly moved, as normalizing a tiny offset would give a
    // meaningless direction.
    ASSERT_GT(glm::length(moved), 0.5f);
    EXPECT_GT(glm::dot(qf::math::Normalized(moved), toPoint), 0.999f) << "its mover flies it there";
}

TEST_F(BossTest, TheSatrysBeamsOncePerLoopInRangeAndNeverOffScreen) {
    struct Case {
        const char* name;
        float heroZ;
        bool onScreen;
        size_t beams;  // in 3.05 s of the looping attack state
    };
    const Case cases[] = {{"in range", 6, true, 3}, {"off screen", 6, false, 0}, {"out of range", 30, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Hero({0, 0, c.heroZ});
        auto b = Boss(EnemyName::Satrys, EnemyAlertType::None, {}, {});
        qf::GameObject* origin = Make("BeamOrigin", b.enemy.object->transform);
        origin->transform->SetLocalPosition({0, 1.5f, 0.5f});
        b.kind->sciFiBeamScript = origin->AddComponent<quiverfall::BeamEffect>();
        b.kind->isVisibleForCamera = c.onScreen;
        Attacking(b);
        // Capture starts once the boss is set up, so only lines logged during the run count. With
        // a beam at 0.7, 1.7 and 2.7 s, 3.05 s holds three and ends well before the fourth.
        qf::PlatformLog::StartCapture();
        Seconds(3.05f);
        EXPECT_EQ(qf::PlatformLog::Count("Beam"), c.beams);
        qf::PlatformLog::StopCapture();
        // A boss left alive would go on beaming and add its lines to the next case's count.
        engine->Destroy(b.enemy.object);
        Frames(1);
    }
}

TEST_F(BossTest, ADeadBossStopsItsRoutinesAndItsAgent) {
    Ground();
    Hero({0, 0, 4});
    auto b = Boss(EnemyName::Golem, EnemyAlertType::PointToPoint, {{6, 0, 0}, {-6, 0, 0}});
    b.kind->pointStay = 0.5f;
    Seconds(3);
    ASSERT_TRUE(b.enemy.agent->IsEnabled());
    b.enemy.health->HitEffect(1000);
    EXPECT_TRUE(b.enemy.agent->IsStopped());
    // Sampled after the death because the boss may die standing or walking; what matters is that
    // neither value changes afterwards. The 4 s wait is far longer than the pointStay of 0.5 s.
    const bool stood = b.kind->canAttackOnReach;
    const int index = b.kind->petrollingIndex;
    Seconds(4);
    EXPECT_EQ(b.kind->canAttackOnReach, stood);
    EXPECT_EQ(b.kind->petrollingIndex, index) << "no more waypoints";
}

}  // namespace
}  // namespace quiverfall::testing
