// Ranged enemies in a level: the level manager's values reach the real kinds before their first
// run, and the content check refuses ranged templates a level could not use.
#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "game/enemies/EnemyHealthController.h"
#include "game/enemies/Goblin.h"
#include "game/enemies/Valkyr.h"
#include "game/player/BeamEffect.h"
#include "game/player/Destroy.h"
#include "game/player/ImpactPool.h"
#include "game/player/PlayerHealthEffects.h"
#include "tests/game/core/GameplayHarness.h"
#include "tests/game/enemies/TemplateCases.h"

namespace quiverfall::testing {
namespace {

// Two groups of tests share these helpers' approach of building a real level first and then
// watching what happens in it. The first builds a level with ranged enemies, waits for the spawn
// and reads the values that arrived on the spawned components, then runs small templates through
// the content check. The second, further down, puts projectiles and beams against the hero of a
// level and reads the hero's health, the projectile and its impact bursts. Waiting times are
// chosen to fall on either side of a moment when something should change, so altering a delay or a
// lifetime in the game means working them out again.
class RangedLevelTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterPhysicsTypes();  // the fixture's projectile
    }
    // Walks from the first wave of the first platform to the child named by mark, and takes the
    // kind from the first object under it. A missing manager, wave, mark or spawned object gives
    // null, as does an object without that component, so callers assert on the result before using
    // it.
    template <class K>
    K* Spawned(const char* mark) {
        GameManager* gm = GameManager::instance.Get();
        if (!gm || !gm->levelManager || Level().levelsData.PlatformOneEnemiesWaves.empty()) return nullptr;
        qf::GameObject* wave = Level().levelsData.PlatformOneEnemiesWaves[0].Get();
        if (!wave) return nullptr;
        qf::Transform* at = wave->transform->Find(mark);
        return at && at->ChildCount() ? at->GetChild(0)->gameObject->GetComponent<K>() : nullptr;
    }
};

TEST_F(RangedLevelTest, TheLevelsValuesReachTheKindsBeforeTheyFirstRun) {
    ASSERT_TRUE(BuildLevel("RangedKinds"));
    Frames(1);
    ASSERT_TRUE(GameManager::instance->levelManager);
    // Spawned finds nothing under the marks until the enemies exist, so the lookup has to follow
    // this wait.
    Seconds(1.6f);  // the spawn
    Goblin* goblin = Spawned<Goblin>("A");
    Valkyr* boss = Spawned<Valkyr>("B");
    ASSERT_TRUE(goblin && boss);
    EXPECT_FLOAT_EQ(goblin->attackRange, 9);
    EXPECT_FLOAT_EQ(goblin->followRange, 4);
    // Its own start-up kept them: bounds above 0 are not replaced by the defaults.
    EXPECT_FLOAT_EQ(goblin->minTime, 1.5f);
    EXPECT_FLOAT_EQ(goblin->maxTime, 3);
    EXPECT_FLOAT_EQ(boss->minTime, 2.5f) << "bounds of 0 take the defaults";
    ASSERT_EQ(boss->petrollingPointss.size(), 2u);
    EXPECT_EQ(boss->tempPetrol.Get(), boss->petrollingPointss[0].Get()) << "its start-up read the copied waypoints";
    // Health, the attack time and the pool are read only after a further wait, unlike the ranges
    // and bounds above.
    Seconds(1.1f);
    EXPECT_FLOAT_EQ(goblin->GetComponent<EnemyHealthController>()->totalHealth, 70);
    EXPECT_FLOAT_EQ(boss->GetComponent<EnemyHealthController>()->totalHealth, 300);
    // The time to the next attack has to lie within the goblin's own bounds of 1.5 and 3, which
    // shows that the level's bounds were in place when it was chosen.
    EXPECT_GE(goblin->timeToAttack, 1.5f);
    EXPECT_LE(goblin->timeToAttack, 3);
    EXPECT_EQ(goblin->poolRB.size(), 5u);
}

TEST_F(RangedLevelTest, RangedTemplatesThatCannotWorkAreRefused) {
    // Each row holds a name, the template's components and the expected error, where an empty
    // error means the template is accepted. The number in an error path counts components from 0,
    // so /components/2/time is the time of the third one. The last two rows differ by the
    // EnemyDescription, which meets the thrower's need for an EnemiesBase kind.
    const TemplateCase cases[] = {
        {"a thrower",
         R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Goblin", "time": 1.2})",
         ""},
        {"no flight time",
         R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Hercules", "time": 0})",
         "/components/2/time: Ogre: needs a flight time above 0"},
        {"a boss with a negative flight time",
         R"({"type": "EnemyHealthController"}, {"type": "EnemyAnimationController"}, {"type": "Valkyr", "time": -1})",
         "/components/2/time: Ogre: needs a flight time above 0"},
        {"a self-timed thrower beside a kind", R"({"type": "EnemyDescription"}, {"type": "ThrowProjectile"})", ""},
        {"a self-timed thrower alone", R"({"type": "ThrowProjectile"})",
         "/components/0/EnemiesBase: Ogre: needs an EnemiesBase kind beside it"},
    };
    ExpectTemplateCases(cases);
}

}  // namespace
}  // namespace quiverfall::testing

namespace quiverfall::testing {
namespace {

// Runs on a built level so that the hero has its real health and colliders. The hero starts at
// 100, and SetUp stops with a failure if the hero or its health is missing, because the tests use
// both without checking again.
class RangedOnHeroTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterUiTypes();  // the hero's health bar is a template of screen elements
        BuildLevel("Meadow1");
        Frames(2);
        ASSERT_TRUE(PlayerHealthEffects::Instance);
        hero = GameManager::instance->player.Get();
        ASSERT_TRUE(hero);
    }
    float Health() { return PlayerHealthEffects::Instance->playerHealth->Value(); }
    // A projectile of the given type falling onto the hero from above.
    qf::GameObject* DropOnHero(ProjectileType type) {
        qf::GameObject* p = Make("Projectile");
        p->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(0, 4, 0));
        p->AddComponentWith<qf::SphereCollider>([](qf::SphereCollider& s) {
            s.SetRadius(0.3f);
            s.SetTrigger(true);
        });
        // The body is added before Destroy because the setup below stores a pointer to it.
        auto* rb = p->AddComponent<qf::Rigidbody>();
        p->AddComponentWith<Destroy>([&](Destroy& d) {
            d.projectileType = type;
            d.damage = 10;
            d.triggeredDestroy = "Floor";
            d.rb = rb;
        });
        return p;
    }
    qf::GameObject* hero = nullptr;
};

TEST_F(RangedOnHeroTest, AProjectileOnTheHeroHurtsOnceAndAnOrbIsPutAway) {
    struct Case {
        ProjectileType type;
        bool putAway;
    };
    for (Case c : {Case{ProjectileType::Orbs, true}, Case{ProjectileType::Stone, true}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // Read again in each round, since the damage adds up: the first projectile takes the hero
        // from 100 to 90 and the second to 80.
        const float before = Health();
        qf::GameObject* p = DropOnHero(c.type);
        // The wait goes well past the impact, so a projectile that went on hurting would take more
        // than 10.
        Seconds(1.5f);
        EXPECT_FLOAT_EQ(Health(), before - 10) << "hurts once";
        EXPECT_EQ(p->ActiveSelf(), !c.putAway);
    }
}

TEST_F(RangedOnHeroTest, AnArrowThatMissesStaysWhereItStruckTheFloor) {
    qf::GameObject* floor = Make("Ground");
    floor->tag = "Floor";
    // The box is one unit high with its centre half a unit down, so its top is level with the
    // hero's position. It spans 4 to 8 units to the side, which keeps the falling projectiles
    // clear of the hero.
    floor->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(6, -0.5f, 0));
    floor->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetSize({4, 1, 4}); });
    struct Case {
        ProjectileType type;
        bool stays;
    };
    for (Case c :
         {Case{ProjectileType::Arrow, true}, Case{ProjectileType::FireBall, true}, Case{ProjectileType::Orbs, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        qf::GameObject* p = DropOnHero(c.type);
        // Moves the projectile from above the hero to 2.5 units above the floor's top, before any
        // frame has let it fall.
        p->transform->SetPosition(floor->transform->GetPosition() + qf::Vector3(0, 3, 0));
        Seconds(1.2f);
        EXPECT_EQ(p->ActiveSelf(), c.stays);
        EXPECT_FLOAT_EQ(Health(), 100) << "a miss hurts nobody";
    }
}

TEST_F(RangedOnHeroTest, AHundredHitsReuseAFewImpactBursts) {
    // A burst of half-second sparks, as the impact templates are.
    qf::GameObject* effect = engine->CreateTemplate("Burst");
    effect->AddComponentWith<qf::ParticleSystem>([](qf::ParticleSystem& p) {
        p.duration = 0.1f;
        p.emissionRate = 0;
        p.burstCount = 8;
        p.startLifetime = 0.5f;
        p.maxParticles = 10;
    });
    // The wall is far below the hero and serves only as the collider handed to OnTriggerEnter, so
    // the test decides when each hit happens.
    qf::GameObject* wall = Make("Wall");
    wall->tag = "Wall";
    wall->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(0, -20, 0));
    auto* wallCollider = wall->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetSize({1, 1, 1}); });
    struct Case {
        ProjectileType type;
        size_t most;  // bursts alive at once with a hit every 0.25 s
        bool putAway;
    };
    // A stone's burst is held for 1.5 s, so with a hit every 0.25 s six older ones can still show
    // beside the new one, which makes 7. A fireball's can be used again once its sparks are over,
    // after 0.1 + 0.5 = 0.6 s, so 3 are enough.
    for (Case c : {Case{ProjectileType::Stone, 7, true}, Case{ProjectileType::FireBall, 3, false}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        qf::GameObject* p = DropOnHero(c.type);
        auto* d = p->GetComponent<Destroy>();
        d->particle = qf::TemplateRef("Burst", effect);
        // A kinematic body does not fall, so the projectile stays where each hit places it.
        p->GetComponent<qf::Rigidbody>()->SetKinematic(true);
        qf::GameObject* last = nullptr;
        for (int hit = 0; hit < 100; ++hit) {
            // Every hit is half a unit further along, so the search by position below cannot take
            // an earlier burst for the new one.
            const qf::Vector3 at = wall->transform->GetPosition() + qf::Vector3(0.5f * static_cast<float>(hit), 1, 0);
            p->transform->SetPosition(at);
            // A stone is put away by its own hit and has to be switched on again before the next.
            p->SetActive(true);
            d->OnTriggerEnter(*wallCollider);
            Frames(1);
            qf::GameObject* shown = nullptr;
            for (auto* burst : engine->FindObjectsOfType<PooledImpact>())
                if (glm::length(burst->transform->GetPosition() - at) < 1e-4f && !burst->Over())
                    shown = burst->gameObject;
            ASSERT_TRUE(shown) << "hit " << hit << " bursts where it struck";
            const auto* sparks = shown->GetComponent<qf::ParticleSystem>();
            EXPECT_TRUE(sparks->IsPlaying() && sparks->IsAlive());
            last = shown;
            // Together with the frame above this makes 0.25 s from one hit to the next.
            Seconds(0.25f - 1.0f / 60);
        }
        EXPECT_LE(d->Impacts().Size(), c.most);
        // Passing true counts bursts that are switched off as well, so the pool has to account for
        // every burst ever made.
        EXPECT_EQ(engine->FindObjectsOfType<PooledImpact>(true).size(), d->Impacts().Size());
        // An orb's or stone's burst goes 1.5 s after its hit; the others' stay where they struck.
        Seconds(1.5f - 0.25f - 0.1f);
        EXPECT_TRUE(last->ActiveSelf());
        Seconds(0.2f);
        EXPECT_EQ(last->ActiveSelf(), !c.putAway);
        // The next case counts bursts across the whole scene, so none may be left over.
        for (auto* burst : engine->FindObjectsOfType<PooledImpact>(true)) engine->DestroyImmediate(burst->gameObject);
        engine->DestroyImmediate(p);
    }
}

TEST_F(RangedOnHeroTest, EachBeamHurtsAStandingHeroOnce) {
    qf::GameObject* caster = Make("Caster");
    auto* beam = caster->AddComponent<quiverfall::BeamEffect>();
    Frames(1);
    // Five units behind the hero and one up, so a beam along +z passes through the hero.
    const qf::Vector3 from = hero->transform->GetPosition() + qf::Vector3(0, 1, -5);
    beam->Shoot(from, {0, 0, 1});
    Seconds(0.9f);
    EXPECT_FLOAT_EQ(Health(), 90) << "one beam, held, hurts once";
    Seconds(1);
    // Six shots 0.2 s apart along an unchanged line each hurt once, taking the hero from 90 to 30.
    for (int i = 0; i < 6; ++i) {  // a caster's ticks fire while the last beam still shows
        beam->Shoot(from, {0, 0, 1});
        Seconds(0.2f);
    }
    EXPECT_FLOAT_EQ(Health(), 30) << "the damage follows the beams";
}

// A caster's beam is seen coming: its aim line, with the charging sound, shows along the way the
// beam will go before it hurts; then the beam fires with its own sound, along the same line.
TEST_F(RangedOnHeroTest, TheBeamsAimLineShowsBeforeItsFirstHit) {
    qf::GameObject* caster = Make("Caster");
    auto* beam = caster->AddComponent<quiverfall::BeamEffect>();
    beam->aimSeconds = 0.6f;
    Frames(1);
    qf::AudioSystem& audio = qf::AudioSystem::Get();
    const qf::Vector3 from = hero->transform->GetPosition() + qf::Vector3(0, 1, -5);
    beam->Shoot(from, {0, 0, 1});
    EXPECT_TRUE(beam->IsAiming());
    EXPECT_FALSE(beam->IsShowing());
    EXPECT_EQ(audio.PlayCount(qf::sounds::Charge), 1u);
    // Two waits of 0.25 s reach 0.5 s, still inside the aim time of 0.6 s. The shots given
    // meanwhile point along x, yet the beam later hits the hero on z: the line is fixed by the
    // shot that began the aim.
    for (int i = 0; i < 2; ++i) {  // the caster's ticks while it aims change nothing
        Seconds(0.25f);
        beam->Shoot(from, {1, 0, 0});
        EXPECT_TRUE(beam->IsAiming());
        EXPECT_FLOAT_EQ(Health(), 100) << "nothing hurts while the aim shows";
    }
    EXPECT_EQ(audio.PlayCount(qf::sounds::Charge), 1u);
    EXPECT_EQ(audio.PlayCount(qf::sounds::Beam), 0u);
    // Brings the time to 0.8 s, past the end of the aim.
    Seconds(0.3f);
    EXPECT_FALSE(beam->IsAiming());
    EXPECT_TRUE(beam->IsShowing());
    EXPECT_EQ(audio.PlayCount(qf::sounds::Beam), 1u);
    EXPECT_FLOAT_EQ(Health(), 90) << "the beam went where the aim showed";
    EXPECT_FALSE(beam->AimObject()->GetComponent<qf::Collider>()) << "the aim line hurts nothing";
}

// The caster's ticks keep aiming at the hero. A hero that steps out of a showing beam is not
// swept by it: the beam goes out and aims at the new place first, and only then hurts.
TEST_F(RangedOnHeroTest, ABeamTurnedWhileItShowsAimsAgainBeforeItHurts) {
    qf::GameObject* caster = Make("Caster");
    auto* beam = caster->AddComponent<quiverfall::BeamEffect>();
    beam->aimSeconds = 0.6f;
    Frames(1);
    const qf::Vector3 from = hero->transform->GetPosition() + qf::Vector3(0, 1, -5);
    // The direction is the plain difference of two positions and is not of unit length.
    beam->Shoot(from, hero->transform->GetPosition() - from);
    Seconds(0.8f);
    ASSERT_TRUE(beam->IsShowing());
    ASSERT_FLOAT_EQ(Health(), 90);
    hero->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(3, 0, 0));
    Frames(2);
    // A shot along a new line is ignored while the beam aims, but while it shows the same call
    // puts it out and starts a fresh aim. The waits of 0.5 and 0.3 s below again fall on either
    // side of the 0.6 s aim time.
    beam->Shoot(from, hero->transform->GetPosition() - from);
    EXPECT_TRUE(beam->IsAiming()) << "a new line is aimed first";
    EXPECT_FALSE(beam->IsShowing()) << "the old beam does not sweep across";
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(Health(), 90) << "nothing hurts while the aim shows";
    Seconds(0.3f);
    EXPECT_TRUE(beam->IsShowing());
    EXPECT_FLOAT_EQ(Health(), 80) << "the beam went where the new aim showed";
}

}  // namespace
}  // namespace quiverfall::testing
