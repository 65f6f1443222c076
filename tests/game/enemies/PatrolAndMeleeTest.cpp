// Patrol, chase and the melee enemies' AI cycle: routes, pending advances, the chase that first
// switches a disabled agent on, patrol overriding the chase, the attack at exactly the attack
// range, a dead hero, the alert of the Hercules kind and the melee animation hook's speeds.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace quiverfall::testing {
namespace {

// Every test builds its enemies with the enemy fixture, moves simulated time on with Frames,
// Seconds or Tick, and then reads the outcome from the agent, the animator and the patrol
// component. Some tests leave the work to the enemy's own tick; others call PatrollingStarts or
// StartFollowingPlayer themselves, to see a single step with no tick in between. Where an enemy
// has to walk, Ground comes before the enemy is built; a test that needs exact distances leaves
// the ground out. The distances given to MakeMelee, attack range first and follow range second,
// decide which branch of the tick a test reaches.
class PatrolAndMeleeTest : public EnemyTest {
protected:
    // Height is dropped, so a point and an agent resting at different heights still compare as
    // being in the same place.
    static float Flat(qf::Vector3 a, qf::Vector3 b) { return glm::length(qf::Vector2(a.x - b.x, a.z - b.z)); }
    // One AI tick of every melee enemy (they tick every 0.2 s of scaled time).
    void Tick() { Seconds(0.2f); }
    bool Attacking(const Enemy& e) { return e.animator->GetBool("isAttack"); }
};

// The hero is about 42 units away, far outside the follow range of 5, so only the route can move
// this enemy.
TEST_F(PatrolAndMeleeTest, AOnePointRouteWalksThereStopsAndKeepsChoosingThatPoint) {
    Ground();
    Hero({30, 0, 30});
    qf::Transform* point = Point({4, 0, 0});
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 5, {point});
    Frames(1);
    Tick();
    EXPECT_TRUE(m.enemy.animator->GetBool("isWalking"));
    // Time enough to cover the four units to the point; the loop below then checks that the enemy
    // stays near it.
    Seconds(6);
    // It stays: every advance chooses the same point, which it is already at.
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_LE(Flat(m.enemy.object->transform->GetPosition(), point->GetPosition()), 0.7f);
        Tick();
    }
    // On a route of one point the index wraps from 0 back to 0. The advance still pending at the
    // end shows that the route keeps cycling rather than having finished.
    EXPECT_EQ(m.patrol->patrollingIndex, 0);
    EXPECT_EQ(m.patrol->tempPatrol.Get(), point);
    EXPECT_TRUE(m.patrol->IsInvoking("MoveToNextPatrolPoint"));
}

// The walker has no melee kind beside its patrol component, so the steps are the ones this test
// calls. It stands on the first point and never moves.
TEST_F(PatrolAndMeleeTest, EveryStepAtAPointLeavesOneMoreAdvance) {
    qf::GameObject* enemy = Make("Walker");
    auto* patrol = enemy->AddComponent<EnemyPetrolling>();
    for (qf::Vector3 at : {qf::Vector3(0), qf::Vector3(20, 0, 0), qf::Vector3(40, 0, 0)})
        patrol->patrollingPoints.emplace_back(Point(at));
    Frames(1);
    // Steps fall at 0, 0.2 and so on up to 1.8 s. The first advance is due at 2 s, so all ten
    // steps find index 0 and the walker at its point, and each one leaves an advance behind.
    for (int step = 0; step < 10; ++step) {
        patrol->PatrollingStarts();
        Seconds(0.2f);
    }
    // Ten advances, due 2 s after each step, each moving the route one point on: the first has
    // just come.
    EXPECT_EQ(patrol->patrollingIndex, 1);
    // The ten advances come 0.2 s apart, as the steps did. On three points they end at 10 mod 3 =
    // 1, and the extra second afterwards shows that no eleventh is pending.
    const int expected[] = {2, 0, 1, 2, 0, 1, 2, 0, 1};
    for (int advance = 0; advance < 9; ++advance) {
        Seconds(0.2f);
        EXPECT_EQ(patrol->patrollingIndex, expected[advance]) << "advance " << advance + 1;
    }
    Seconds(1);
    EXPECT_EQ(patrol->patrollingIndex, 1);
    EXPECT_TRUE(patrol->canShoot);
}

TEST_F(PatrolAndMeleeTest, AnIndexOutsideTheRouteStartsItAgain) {
    qf::GameObject* enemy = Make("Walker");
    auto* patrol = enemy->AddComponent<EnemyPetrolling>();
    patrol->patrollingPoints.emplace_back(Point({5, 0, 0}));
    Frames(1);
    // A route of one point has 0 as its only valid index, so 3 lies past the end.
    patrol->patrollingIndex = 3;
    patrol->PatrollingStarts();
    EXPECT_EQ(patrol->patrollingIndex, 0);
    EXPECT_FLOAT_EQ(patrol->distance, 0) << "the step stops after the reset";
    patrol->PatrollingStarts();
    // The second step runs with the index back at 0 and measures from the walker at the origin to
    // the point at x = 5.
    EXPECT_FLOAT_EQ(patrol->distance, 5);
}

TEST_F(PatrolAndMeleeTest, TheFirstChaseStepOnlyEnablesADisabledAgent) {
    Ground();
    qf::GameObject* hero = Hero({6, 0, 6});
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 50);
    Frames(1);
    m.enemy.agent->SetEnabled(false);
    // The two chase steps are called directly, with no frame between them, so the destination seen
    // after the second cannot come from the enemy's own tick.
    m.patrol->StartFollowingPlayer();
    EXPECT_TRUE(m.enemy.agent->IsEnabled());
    EXPECT_FALSE(m.enemy.agent->HasPath() || m.enemy.agent->IsPathPending());
    m.patrol->StartFollowingPlayer();
    // The chase aims one unit short of the hero on each axis: for a hero at (6, 6) on the ground
    // plane the agent heads for (5, 5).
    qf::Vector3 aim = hero->transform->GetPosition() - qf::Vector3(1);
    EXPECT_LT(Flat(m.enemy.agent->GetDestination(), aim), 0.05f);
}

TEST_F(PatrolAndMeleeTest, PatrolPointsKeepAMeleeEnemyPatrollingInsideItsFollowRange) {
    Ground();
    qf::GameObject* hero = Hero({0, 0, 6});
    qf::Transform* point = Point({-8, 0, -8});
    // Both enemies have the hero inside their follow range of 10 and outside their attack range of
    // 2, at 6 and about 6.7 units. The route is what makes the first one patrol instead of chase.
    Melee patrolling = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 10, {point});
    Melee chasing = MakeMelee<MeleeEnemies>({3, 0, 0}, 2, 10);
    Tick();
    Frames(1);
    EXPECT_LT(Flat(patrolling.enemy.agent->GetDestination(), point->GetPosition()), 0.05f);
    qf::Vector3 aim = hero->transform->GetPosition() - qf::Vector3(1);
    EXPECT_LT(Flat(chasing.enemy.agent->GetDestination(), aim), 0.05f) << "without a route it walks to the hero";
}

// One row gives the hero's distance and condition, and what a single tick must leave behind.
struct ReachCase {
    const char* name;
    float heroAt;  // distance along x
    bool heroDead;
    bool attacks;  // "isAttack" afterwards
    bool stopped;  // the agent was stopped to attack
    bool patrols;  // the patrol step ran
};

TEST_F(PatrolAndMeleeTest, TheAttackStepAtAndAroundTheAttackRange) {
    // The attack range is 2 and the follow range only 1, so a hero at 2.01 is outside both and the
    // tick falls through to the patrol step instead of a chase. The range itself counts as in
    // reach.
    const ReachCase cases[] = {
        {"inside", 1.5f, false, true, true, false},
        {"exactly at the range", 2, false, true, true, false},
        {"just outside", 2.01f, false, false, false, true},
        {"a dead hero in reach", 1.5f, true, false, false, false},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.name);
        // No ground: the agent stays put, so the distance is exactly what the case says.
        Hero({c.heroAt, 0, 0});
        heroHealth->isDead = c.heroDead;
        qf::Transform* far = Point({0, 0, 30});
        Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 1, {far});
        Frames(1);
        // The flag starts as the opposite of what is expected, so a tick that left it alone would
        // fail. With a dead hero, for instance, it starts true and has to be cleared.
        m.enemy.animator->SetBool("isAttack", !c.attacks);
        // A measured distance cannot be negative, so -1 survives only if no patrol step ran.
        m.patrol->distance = -1;
        Tick();
        EXPECT_EQ(Attacking(m.enemy), c.attacks);
        EXPECT_EQ(m.enemy.agent->IsStopped(), c.stopped);
        EXPECT_EQ(m.patrol->distance != -1, c.patrols);
        // Enemy, hero and game manager all go, so the next case does not meet objects left from
        // this one.
        engine->DestroyImmediate(m.enemy.object);
        engine->DestroyImmediate(heroHealth->gameObject);
        engine->DestroyImmediate(gameManager->gameObject);
    }
}

TEST_F(PatrolAndMeleeTest, HerculesLogsItsAlertAndLeavesTheAttackToItsAnimator) {
    qf::PlatformLog::StartCapture();
    Ground();
    Hero({1, 0, 0});
    // The hero at 1 is inside the attack range of 2. This kind stops its agent there as the other
    // does, but does not raise "isAttack" itself.
    Melee m = MakeMelee<HerculesMelee>({0, 0, 0}, 2, 5);
    Frames(1);
    Tick();
    EXPECT_TRUE(qf::PlatformLog::Contains("Goblin is alert"));
    EXPECT_FALSE(Attacking(m.enemy));
    EXPECT_TRUE(m.enemy.agent->IsStopped());
    qf::PlatformLog::StopCapture();
}

TEST_F(PatrolAndMeleeTest, ADeadEnemysTicksDoNothing) {
    Ground();
    Hero({1, 0, 0});
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 5);
    Frames(1);
    // The hero stands within the attack range, so a living enemy would raise "isAttack" on the
    // ticks that follow.
    m.enemy.health->HitEffect(100);
    Tick();
    Tick();
    EXPECT_FALSE(Attacking(m.enemy));
    EXPECT_TRUE(m.enemy.agent->IsStopped()) << "the death stopped it where it fell";
    EXPECT_FLOAT_EQ(m.enemy.health->totalHealth, 40) << "the melee kind hands its health over";
}

TEST_F(PatrolAndMeleeTest, TheMeleeHookFreezesTheEnemyAndSetsItGoingAgain) {
    // Idle carries no hook, so what is seen there is what leaving the previous state set. The two
    // hooked states differ in name and in whether attackTime is given.
    auto controller = Controller(R"({"name": "MeleeHooks",
      "parameters": [{"name": "isAttack", "type": "bool"}, {"name": "isWalking", "type": "bool"}],
      "states": [{"name": "Idle", "length": 1, "loop": true},
                 {"name": "Attack", "length": 1, "loop": true, "hooks": [{"type": "MeleeBehaviour", "fields": {"attackTime": 0.7}}]},
                 {"name": "Take Damage", "length": 1, "hooks": [{"type": "MeleeBehaviour"}]}]})");
    Ground();
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 2, 5);
    m.enemy.animator->SetController(controller);
    m.enemy.agent->SetSpeed(4);
    Frames(1);
    struct Step {
        const char* state;
        bool agentOn;
        float speed, angular;
        bool kinematic;
    };
    // The steps run in order on one enemy. Leaving Attack gives speed 1 and leaving Take Damage
    // gives 2.5; neither returns to the 4 set above. Only Take Damage switches the agent off, and
    // leaving it switches the agent on again.
    const Step steps[] = {
        {"Attack", true, 0, 0, true},
        {"Idle", true, 1, 120, false},
        {"Take Damage", false, 0, 0, true},
        {"Idle", true, 2.5f, 120, false},
    };
    m.enemy.animator->SetBool("isAttack", true);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        m.enemy.animator->Play(s.state);
        // No frame runs between Play and these checks, so the hooks must act within the call.
        EXPECT_EQ(m.enemy.agent->IsEnabled(), s.agentOn);
        EXPECT_FLOAT_EQ(m.enemy.agent->GetSpeed(), s.speed);
        EXPECT_FLOAT_EQ(m.enemy.agent->GetAngularSpeed(), s.angular);
        EXPECT_EQ(m.enemy.body->IsKinematic(), s.kinematic);
    }
    EXPECT_FALSE(Attacking(m.enemy)) << "leaving the attack drops it";
    EXPECT_TRUE(m.enemy.animator->GetBool("isWalking"));
}

// A killed melee enemy stops where it fell, in the frame it dies, instead of walking on until it
// is put away.
TEST_F(PatrolAndMeleeTest, AKilledMeleeEnemyStopsInTheFrameItDies) {
    Ground();
    Hero({0, 0, 12});
    Melee m = MakeMelee<MeleeEnemies>({0, 0, 0}, 1.5f, 30);
    Seconds(1);
    ASSERT_GT(Flat(m.enemy.object->transform->GetPosition(), {0, 0, 0}), 0.3f) << "it chases the hero";
    // A hit of exactly the total health is already deadly.
    m.enemy.health->HitEffect(m.enemy.health->totalHealth);
    ASSERT_TRUE(m.enemy.health->IsDead());
    // The position is taken before another frame runs, so any walking after the death counts as
    // drift.
    const qf::Vector3 fell = m.enemy.object->transform->GetPosition();
    Seconds(1.5f);
    EXPECT_LT(Flat(m.enemy.object->transform->GetPosition(), fell), 0.05f);
}

}  // namespace
}  // namespace quiverfall::testing
