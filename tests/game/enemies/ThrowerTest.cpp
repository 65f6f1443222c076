// The throwers: the attack interval, the shots of a volley, the aim, the self-timed thrower's own
// launch formula, and what a tick does off screen, with a dead hero, and before the first chase.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/camera/Camera.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/enemies/ThrowProjectile.h"
#include "game/player/Destroy.h"
#include "tests/game/enemies/RangedFixture.h"

namespace quiverfall::testing {
namespace {

// Tolerance for values compared with a closed formula. Positions read from a simulated flight need
// a wider one, 0.3 below, because the physics steps add their own error.
constexpr float kTol = 1e-4f;

// Compares axis by axis, so the tolerance holds per component and not for the distance. The checks
// are not fatal: a wrong vector reports each axis that is off.
void ExpectNear(qf::Vector3 actual, qf::Vector3 expected, float tol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

using ThrowerTest = RangedTest;

// With both bounds 0 the thrower picks its own: the minimum is 2.5 and the maximum is drawn as 5
// or 6. One seed shows only one of the two, hence the loop.
TEST_F(ThrowerTest, BoundsAtZeroDrawTheIntervalOnceFromTwoAndAHalfToFiveOrSix) {
    std::set<float> tops;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        // Seeded before the hero and the thrower are made, so each pass draws the same numbers on
        // every run, whatever was drawn before.
        qf::Random::Seed(seed);
        Hero({0, 0, 30});
        auto th = MakeThrower<Hercules>({0, 0, 0}, 5, 0, {{0, 1, 0}}, 0, 0);
        Seconds(1.1f);
        ASSERT_FLOAT_EQ(th.kind->minTime, 2.5f);
        tops.insert(th.kind->maxTime);
        EXPECT_TRUE(th.kind->maxTime == 5 || th.kind->maxTime == 6) << th.kind->maxTime;
        EXPECT_GE(th.kind->timeToAttack, 2.5f);
        EXPECT_LE(th.kind->timeToAttack, th.kind->maxTime);
        const float drawn = th.kind->timeToAttack;
        // A second call must change nothing: neither a new draw of the interval nor five more
        // projectiles in the pool.
        th.kind->SetInitialReferences();
        EXPECT_EQ(th.kind->timeToAttack, drawn) << "drawn once";
        EXPECT_EQ(th.kind->poolRB.size(), 5u) << "the pool is filled once";
        engine->Destroy(th.enemy.object);
        Frames(1);
    }
    // Equality of the sets asks for two things at once: no maximum besides 5 and 6, and both of
    // them met within the twelve seeds.
    EXPECT_EQ(tops, (std::set<float>{5, 6}));
}

// Projectiles in flight at moments after the volley's start.
struct VolleyCase {
    const char* name;
    bool goblin;
    int points;
    // The times must ascend, since the loop advances by the difference to the previous one.
    std::vector<std::pair<float, int>> flyingAt;  // seconds after ShootRock, projectiles out
};

TEST_F(ThrowerTest, AVolleyThrowsOneProjectilePerShootPointAtItsKindsPace) {
    const VolleyCase cases[] = {
        {"goblin, three points: at once, then 0.25 s apart",
         true,
         3,
         {{0, 1}, {0.2f, 1}, {0.3f, 2}, {0.45f, 2}, {0.55f, 3}, {1.5f, 3}}},
        {"hercules, three points: 0.3 s apart, the first after 0.3 s",
         false,
         3,
         {{0, 0}, {0.25f, 0}, {0.35f, 1}, {0.55f, 1}, {0.65f, 2}, {0.85f, 2}, {0.95f, 3}, {1.5f, 3}}},
        {"goblin, one point: at once", true, 1, {{0, 1}, {1, 1}}},
        {"hercules, one point: after 0.5 s", false, 1, {{0, 0}, {0.45f, 0}, {0.55f, 1}, {1, 1}}},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE(c.name);
        Hero({0, 0, 8});
        std::vector<qf::Vector3> points;
        for (int i = 0; i < c.points; ++i) points.push_back({static_cast<float>(i), 1, 0});
        // The two kinds are made through different template arguments, so what the checks need is
        // kept through the common base.
        ProjectileEnemiesBase* kind = nullptr;
        qf::GameObject* object = nullptr;
        if (c.goblin) {
            // An interval of 100 s keeps the thrower's own attacks out of the count; the one
            // volley is the one started by hand below.
            auto th = MakeThrower<Goblin>({0, 0, 0}, 20, 0, points, 100, 100);
            kind = th.kind;
            object = th.enemy.object;
        } else {
            auto th = MakeThrower<Hercules>({0, 0, 0}, 20, 0, points, 100, 100);
            kind = th.kind;
            object = th.enemy.object;
        }
        Seconds(1.1f);  // the pool is filled
        ASSERT_EQ(kind->poolRB.size(), 5u);
        kind->ShootRock();
        float elapsed = 0;
        for (auto [at, flying] : c.flyingAt) {
            // Moves on from the last sample to this one: from 0.2 to 0.3 that is 0.1 s, not 0.3 s.
            Seconds(at - elapsed);
            elapsed = at;
            EXPECT_EQ(Flying(*kind), flying) << "at " << at << " s";
        }
        engine->Destroy(object);
        Frames(1);
    }
}

TEST_F(ThrowerTest, TheMarkersAreMadeWithThePoolAndVolleysCopyNone) {
    Hero({0, 0, 8});
    auto th = MakeThrower<Goblin>({0, 0, 0}, 20, 0, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}, 100, 100);
    // Must be set before the pool is filled at about 1 s, because the markers are made together
    // with the projectiles.
    th.kind->projectileIdentifier = qf::TemplateRef("test/Marker", engine->CreateTemplate("Marker"));
    Seconds(1.1f);  // the pool is filled
    ASSERT_EQ(th.kind->Markers().size(), 5u);
    for (const auto& marker : th.kind->Markers()) EXPECT_FALSE(marker->ActiveSelf()) << "hidden until a throw";
    // Counted after the filling, so the pool's own objects are part of the baseline and a copy
    // made by a volley would show as a surplus.
    const size_t objects = engine->ObjectCount();
    // Four volleys of three shots are twelve throws from a pool of five, so projectiles and
    // markers have to be used again. The 2 s between them outlast a volley, whose last shot leaves
    // after 0.5 s.
    for (int volley = 0; volley < 4; ++volley) {
        th.kind->ShootRock();
        Seconds(2);
    }
    EXPECT_EQ(engine->ObjectCount(), objects);
    EXPECT_EQ(th.kind->Markers().size(), 5u);
    th.kind->ShootRock();
    Seconds(0.1f);
    int shown = 0;
    for (const auto& marker : th.kind->Markers())
        if (marker->ActiveSelf()) {
            ++shown;
            EXPECT_LT(glm::length(marker->transform->GetPosition() - qf::Vector3(0, 0, 8)), 1e-3f) << "under the hero";
        }
    // A lower bound, since markers of the volley before may still be shown; those must stand under
    // the hero too, as he has not moved.
    EXPECT_GE(shown, 1);
}

// The marker stands where the throw comes down, from the velocity it was given: the aim may be
// older than the hero's position, and the launch may be scaled.
struct MarkerCase {
    const char* name;
    // Where the hero is put between the aim and the throw.
    qf::Vector3 heroAtThrow;
    // Scales the launch against the aim: 1 throws as aimed, 2 at twice the speed.
    float customVelocity;
};

// The rock's own flight is the reference, not a second copy of the formula: the rock is followed
// until it comes down, and the marker must be within half a unit of that place.
TEST_F(ThrowerTest, TheMarkerStandsWhereTheThrowComesDown) {
    const MarkerCase cases[] = {
        {"the hero ran off after the aim", {5, 0, 2}, 1},
        {"a launch twice the aim's speed", {0, 0, 8}, 2},
        {"a launch at the aim", {0, 0, 8}, 1},
    };
    for (const MarkerCase& c : cases) {
        SCOPED_TRACE(c.name);
        qf::GameObject* hero = Hero({0, 0, 8});
        auto th = MakeThrower<Goblin>({0, 0, 0}, 20, 0, {{0, 1, 0}}, 100, 100);
        th.kind->projectileIdentifier = qf::TemplateRef("test/Marker", engine->CreateTemplate("Marker"));
        th.kind->customVelocity = c.customVelocity;
        Seconds(1.1f);  // the pool is filled
        // Stores the aim while the hero still stands at z 8. Moving him before this line would
        // give a fresh aim, and the first case would no longer test a stale one.
        th.kind->CalculateVelocity();
        hero->transform->SetPosition(c.heroAtThrow);
        th.kind->ShootRock();
        // The goblin's first shot leaves within ShootRock itself, so the counter already names the
        // pool slot of the rock in flight. With a Hercules, which waits before its first shot,
        // this would be too early.
        qf::Rigidbody* rock = th.kind->poolRB[static_cast<size_t>(th.kind->counter)].Get();
        // Stays at the origin if no marker is shown. The rocks come down far from there, so a
        // missing marker fails the distance check.
        qf::Vector3 marker(0);
        for (const auto& m : th.kind->Markers())
            if (m->ActiveSelf()) marker = m->transform->GetPosition();
        // Let the rock fly and note where it comes down onto the floor (put away there) or below.
        qf::Vector3 landed = rock->transform->GetPosition();
        // The limit of four seconds only ends a flight that never comes down. The doubled launch
        // is the longest: it rises at about 7.8 from height 1 and needs some 1.7 s.
        for (int frame = 0; frame < 60 * 4 && rock->gameObject->ActiveSelf() && landed.y > 0; ++frame) {
            Frames(1);
            // Read only while the rock is out, so the last position in flight is kept and not one
            // it may get when put away.
            if (rock->gameObject->ActiveSelf()) landed = rock->transform->GetPosition();
        }
        EXPECT_LT(landed.y, 1.0f) << "came down";
        // Heights are left out here, as the last reading in the air may still be above the floor;
        // the marker's own height is checked on its own.
        EXPECT_LT(glm::length(qf::Vector3(marker.x - landed.x, 0, marker.z - landed.z)), 0.5f)
            << "marker " << marker.x << "," << marker.z << " landed " << landed.x << "," << landed.z;
        EXPECT_NEAR(marker.y, 0, 1e-3f);
        engine->Destroy(th.enemy.object);
        Frames(1);
    }
}

// Horizontally the distance over the time, vertically dy / t + 0.5 |g| t. In the second line the
// target is 2 higher and 2 aside with 2 s to fly: 2 / 2 = 1 sideways and 2 / 2 + 9.81 upwards.
TEST_F(ThrowerTest, LaunchVelocityReachesTheTargetInTheFlightTime) {
    ExpectNear(ProjectileEnemiesBase::CalculateVelocity({0, 0, 4}, {0, 0, 0}, 1), {0, 4.905f, 4}, kTol);
    ExpectNear(ProjectileEnemiesBase::CalculateVelocity({2, 3, 0}, {0, 1, 0}, 2), {1, 1 + 9.81f, 0}, kTol);
}

TEST_F(ThrowerTest, EveryShotFliesTheAimFromShootPointZeroToWhereTheHeroStood) {
    qf::GameObject* hero = Hero({0, 0, 6});
    // The body stands at z -1 while shoot point zero is at z 0. An aim taken from the body would
    // have to cover 7 instead of 6 and fail the comparison below.
    auto th = MakeThrower<Goblin>({0, 0, -1}, 20, 0, {{0, 1, 0}, {0.5f, 1, 0}, {1, 1.5f, 0}}, 100, 100);
    Seconds(1.1f);
    th.kind->CalculateVelocity();
    ExpectNear(th.kind->velocity, ProjectileEnemiesBase::CalculateVelocity({0, 0, 6}, {0, 1, 0}, 1), kTol);
    th.kind->ShootRock();
    // A fresh pool is used from slot 0 on, so the shots of this first volley are in slots 0, 1 and
    // 2 in the order of their points.
    qf::Rigidbody* first = th.kind->poolRB[0].Get();
    hero->transform->SetPosition({6, 0, 0});  // the hero runs off once the volley has begun
    Seconds(1.0f);
    // Where the hero stood, within the step's integration error.
    ExpectNear(first->transform->GetPosition(), {0, 0, 6}, 0.3f);
    // The third shot left at 0.5 s, so 1.5 s after the start it has flown the same full second as
    // the first one had at its check.
    Seconds(0.5f);
    qf::Rigidbody* third = th.kind->poolRB[2].Get();
    // Thrown 0.5 s after the first with the same velocity: offset by its point's offset from point 0.
    ExpectNear(third->transform->GetPosition(), qf::Vector3(0, 0, 6) + qf::Vector3(1, 0.5f, 0), 0.3f);
}

struct FormulaCase {
    qf::Vector3 target, origin;
    // In seconds; 0 stands for a missing time and is computed as 1.
    float time;
    qf::Vector3 expected;
};

// First case: h = 5, t = 2, so vy = 2 / (2 + 9.81) = 0.169348. The horizontal part is 2.5 times
// (3, 4) / 5.002867, the length of (3, vy, 4), which gives 1.499139 and 1.998852. The vertical
// part is vy itself, without that scaling. This differs from the formula of the other throwers, so
// the two must not be merged.
TEST_F(ThrowerTest, TheSelfTimedThrowerKeepsItsOwnFormula) {
    const FormulaCase cases[] = {
        // vy = dy / (t + 0.5 |g| t); the horizontal speed h / t along (dx, vy, dz) normalised.
        {{3, 2, 4}, {0, 0, 0}, 2, {1.499139f, 0.169348f, 1.998852f}},
        {{0, 0, 4}, {0, 0, 0}, 1, {0, 0, 4}},
        {{3, 2, 4}, {0, 0, 0}, 0, {2.993152f, 0.338696f, 3.990869f}},  // no time counts as 1
    };
    for (const FormulaCase& c : cases) {
        SCOPED_TRACE(c.time);
        ExpectNear(ThrowProjectile::LaunchVelocity(c.target, c.origin, c.time), c.expected, kTol);
    }
    // Compares both calls directly, so the rule for a zero time holds even if the expected numbers
    // above are changed.
    ExpectNear(ThrowProjectile::LaunchVelocity({3, 2, 4}, {0, 0, 0}, 0),
               ThrowProjectile::LaunchVelocity({3, 2, 4}, {0, 0, 0}, 1), kTol);
}

TEST_F(ThrowerTest, AThrowerInRangeAttacksOncePerInterval) {
    Hero({0, 0, 4});
    auto th = MakeThrower<Hercules>({0, 0, 0}, 10, 0, {{0, 1, 0}}, 0.9f, 0.9f);
    int attacks = 0;
    bool was = false;
    // 5.1 s: the attacks come a full second apart, and the six extra frames leave room for the
    // fifth without reaching a sixth.
    for (int frame = 0; frame < 60 * 5 + 6; ++frame) {
        Frames(1);
        // Counts the change from false to true, because canAttack may stay set for several frames
        // of one attack.
        if (th.kind->canAttack && !was) ++attacks;
        was = th.kind->canAttack;
    }
    // Ticks every 0.2 s; an interval of 0.9 s is over at the fifth tick after each attack.
    EXPECT_EQ(attacks, 5);
}

TEST_F(ThrowerTest, AnOffScreenGoblinDoesNothingInItsTicksAndActsOnceSeen) {
    Hero({0, 0, 4});
    // The hero is within both the attack range of 10 and the follow range of 20, and a patrol
    // point is given, so the goblin has every reason to act; only the visibility flag holds it
    // back.
    auto th = MakeThrower<Goblin>({0, 0, 0}, 10, 20, {{0, 1, 0}}, 0.5f, 0.5f);
    qf::Transform* a = Point({5, 0, 0});
    th.patrol->patrollingPoints = {qf::Handle<qf::Transform>(a)};
    // Set by hand, as this test makes neither a camera nor a renderer; the next test covers how
    // the flag is read.
    th.kind->isVisibleForCamera = false;
    bool attacked = false;
    // Four seconds are eight intervals of 0.5 s. The result is latched, so an attack that ends
    // again between two frames checked later is not lost.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        Frames(1);
        attacked = attacked || IsAttack(th.enemy);
    }
    EXPECT_FALSE(attacked);
    EXPECT_FALSE(th.kind->canAttack);
    EXPECT_FALSE(th.enemy.agent->HasPath()) << "no chase";
    th.kind->isVisibleForCamera = true;
    // Twenty frames are a third of a second, less than the interval of 0.5 s. A timer that started
    // only on sight would be too late, so this shows that it ran on while the goblin was off
    // screen.
    for (int frame = 0; frame < 20 && !attacked; ++frame) {
        Frames(1);
        attacked = IsAttack(th.enemy);
    }
    EXPECT_TRUE(attacked) << "the cycle goes on and acts once the goblin is seen";
}

TEST_F(ThrowerTest, AGoblinIsOnScreenWhileTheMainCameraSeesItsRenderer) {
    Hero({0, 0, 4});
    qf::GameObject* eye = Make("Camera");
    eye->tag = "MainCamera";
    eye->transform->SetPosition({0, 5, -10});
    eye->transform->LookAt({0, 0, 0});
    eye->AddComponent<qf::Camera>();
    auto th = MakeThrower<Goblin>({0, 0, 0}, 10, 0, {{0, 1, 0}});
    th.kind->meshRenderer = th.enemy.object->AddComponentWith<qf::MeshRenderer>(
        [](qf::MeshRenderer& r) { r.mesh = qf::Mesh::Primitive(qf::PrimitiveType::Capsule); });
    Seconds(0.1f);
    EXPECT_TRUE(th.kind->isVisibleForCamera);
    // The camera stands at z -10 and now looks towards z -30, which puts the goblin at the origin
    // behind it.
    eye->transform->LookAt({0, 5, -30});  // turned away
    Seconds(0.05f);
    EXPECT_FALSE(th.kind->isVisibleForCamera);
    th.enemy.animation->dead = true;  // a dead goblin keeps its last reading
    // The goblin is in view again, so a reading taken now would be true; false means that none was
    // taken after its death.
    eye->transform->LookAt({0, 0, 0});
    Seconds(0.05f);
    EXPECT_FALSE(th.kind->isVisibleForCamera);
}

TEST_F(ThrowerTest, ADeadHeroInRangeLeavesTheAttackParameterAsItIs) {
    Hero({0, 0, 4});
    auto th = MakeThrower<Hercules>({0, 0, 0}, 10, 0, {{0, 1, 0}}, 0.5f, 0.5f);
    Frames(1);
    // Switched on by hand: with the parameter off, leaving it alone and switching it off would
    // look the same.
    th.enemy.animator->SetBool("isAttack", true);
    heroHealth->isDead = true;
    Seconds(2);
    EXPECT_TRUE(IsAttack(th.enemy));
    EXPECT_GT(th.kind->tempTime, 1.9f) << "no attack decision restarts the timer";
    // Out of range the same hero ends the attack.
    gameManager->player->transform->SetPosition({0, 0, 15});
    Seconds(0.5f);
    EXPECT_FALSE(IsAttack(th.enemy));
}

TEST_F(ThrowerTest, AHerculesKeepsItsAgentOffUntilTheHeroComesWithinFollowRange) {
    Ground();
    qf::GameObject* hero = Hero({0, 0, 15});
    // Attack range 3 and follow range 8: at 15 the hero is outside both, at 7 only the chase
    // applies, so no attack mixes in.
    auto th = MakeThrower<Hercules>({0, 0, 0}, 3, 8, {{0, 1, 0}}, 100, 100);
    // Gives a patrol somewhere to lead. Standing still for 3 s therefore comes from the agent
    // being off and not from a lack of goals.
    th.patrol->patrollingPoints = {qf::Handle<qf::Transform>(Point({6, 0, 0}))};
    Seconds(3);
    EXPECT_FALSE(th.enemy.agent->IsEnabled());
    ExpectNear(th.enemy.object->transform->GetPosition(), {0, 0, 0}, 0.01f);
    hero->transform->SetPosition({0, 0, 7});
    Seconds(0.3f);
    EXPECT_TRUE(th.enemy.agent->IsEnabled()) << "the chase step switches it on";
    Seconds(2);
    EXPECT_GT(glm::length(th.enemy.object->transform->GetPosition()), 0.5f) << "then it walks";
}

// A miss on the floor switches a projectile's hit box off; arrows and fire balls stay out where
// they struck, stones are put away. Whichever it was, its next throw must be able to hurt.
TEST_F(ThrowerTest, EveryThrowIsArmedWhateverItsLastFlightLeftBehind) {
    qf::GameObject* floor = Make("Floor");
    floor->tag = "Floor";
    // The box is 1 thick, so its top lies at height 0, where the hero stands and the throws are
    // aimed.
    floor->transform->SetPosition({0, -0.5f, 0});
    floor->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetSize({40, 1, 40}); });
    for (ProjectileType type : {ProjectileType::FireBall, ProjectileType::Arrow, ProjectileType::Stone}) {
        SCOPED_TRACE(static_cast<int>(type));
        Hero({0, 0, 6});
        auto th = MakeThrower<Goblin>({0, 0, 0}, 20, 0, {{0, 1, 0}}, 100, 100);
        qf::GameObject* ball = engine->CreateTemplate("Ball");
        ball->AddComponentWith<qf::SphereCollider>([](qf::SphereCollider& s) {
            s.SetRadius(0.3f);
            s.SetTrigger(true);
        });
        auto* body = ball->AddComponent<qf::Rigidbody>();
        ball->AddComponentWith<Destroy>([&](Destroy& d) {
            d.projectileType = type;
            d.triggeredDestroy = "Floor";
            d.damage = 10;
            d.rb = body;
        });
        // Has to replace the fixture's projectile before the pool is filled, as the pool is made
        // from this template.
        th.kind->bullet = qf::TemplateRef("test/Ball", ball);
        Seconds(1.1f);  // the pool is filled
        ASSERT_EQ(th.kind->poolRB.size(), 5u);
        int armed = 0;
        // Twelve throws from five projectiles: at least seven of them use one that has already
        // struck the floor and lost its hit box, which is the case in question.
        for (int throwNo = 0; throwNo < 12; ++throwNo) {
            th.kind->CalculateVelocity();
            th.kind->ShootRock();
            // One frame after the launch the projectile is still in the air, so its collider shows
            // how it was armed and not what the floor did to it.
            Frames(1);
            qf::Rigidbody* thrown = th.kind->obj.Get();
            ASSERT_TRUE(thrown);
            if (thrown->GetComponent<qf::Collider>()->IsEnabled()) ++armed;
            // The flight takes about a second; the rest makes sure that the floor was struck
            // before the hit box is checked.
            Seconds(1.5f);  // it lands on the floor, short of nobody
            EXPECT_FALSE(thrown->GetComponent<qf::Collider>()->IsEnabled())
                << "throw " << throwNo << " struck the floor";
        }
        EXPECT_EQ(armed, 12);
        engine->Destroy(th.enemy.object);
        // The projectiles are destroyed one by one besides the thrower, so none of this type lies
        // about during the next one. A handle may already be empty.
        for (const auto& rb : th.kind->poolRB)
            if (rb) engine->Destroy(rb->gameObject);
        Frames(1);
    }
}

// Out of range a thrower throws nothing, also when the hero's arrows make it reel: the hurt
// reaction carries the throw hook (it clears the hurt flag) but only the attack throws.
TEST_F(ThrowerTest, AThrowerOutOfRangeThrowsNothingWhenHurt) {
    // The shipped animator is loaded instead of a small one written for the test, because the hook
    // in its hurt reaction is what is being tested.
    std::ifstream file(qf::testing::SourceDir() / "assets" / "animators" / "RangedEnemy.json");
    const std::string animator((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Hero({0, 0, 14});
    auto th = MakeThrower<Goblin>({0, 0, 0}, 12, 0, {{0, 1, 0}}, 1, 1);
    th.enemy.animator->SetController(Controller(animator.c_str()));
    // Enough health to live through all the hits, since a dead goblin would throw nothing for
    // another reason.
    th.enemy.health->totalHealth = 1e6f;
    Seconds(1.5f);
    ASSERT_EQ(th.kind->poolRB.size(), 5u);
    for (int hit = 0; hit < 6; ++hit) {
        th.enemy.health->HitEffect(1);
        Seconds(0.6f);
    }
    // -1 is the counter's value before the first throw, so this also rules out a projectile that
    // was thrown and put away between the checks.
    EXPECT_EQ(th.kind->counter, -1) << "nothing thrown";
    EXPECT_EQ(Flying(*th.kind), 0);
}

TEST_F(ThrowerTest, AThrowFromAnEmptyPoolLaunchesNothing) {
    Hero({0, 0, 4});
    auto th = MakeThrower<Hercules>({0, 0, 0}, 10, 0, {{0, 1, 0}}, 100, 100);
    Frames(1);
    ASSERT_TRUE(th.kind->poolRB.empty()) << "filled only after 1 s";
    EXPECT_EQ(th.kind->GetNextAvailableObject(), nullptr);
    th.kind->ShootRock();
    // A Hercules with one shoot point throws 0.5 s after ShootRock. Waiting 0.8 s passes that
    // moment but ends before the pool is filled at 1 s, so the throw itself has met an empty pool.
    Seconds(0.8f);
    EXPECT_EQ(th.kind->counter, -1);
}

}  // namespace
}  // namespace quiverfall::testing
