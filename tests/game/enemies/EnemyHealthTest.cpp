// Enemy health: damage against total health, the order of the death steps as the death event's
// listeners see them, one death per enemy, the deactivation while the detached death particle
// plays, the damage sequence on a dying enemy and the knockback without the hurt animation.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/screens/HealthBarHandler.h"
#include "tests/game/enemies/EnemyFixture.h"

namespace quiverfall::testing {
namespace {

// Hits enemies directly through HitEffect and then steps time to see the knockback, the death
// steps and the health bar unfold. A full enemy has 40 health, while currentHealth is the fraction
// left. Death is observed in two ways: Watch records the enemy's state at the moment the event
// fires, and the tests inspect the enemy afterwards. Several checks sit just before and just after
// a delay, so changing a delay in the enemy means changing these waits too.
class EnemyHealthTest : public EnemyTest {
protected:
    // Filled inside the event, so the flags show what a listener finds at that moment and not the
    // state after HitEffect returns.
    struct Seen {
        int deaths = 0;
        bool dead = false, untagged = false, ignored = false;
    };
    // Listens to the enemy-death event the way the platform watchers and the level do.
    Seen& Watch(const Enemy& e) {
        // The listener outlives this call, so it takes its own copy of the enemy's pointers and
        // writes to a member of the fixture.
        hub->OnDeath.Add(e.object->transform, [this, e] {
            ++seen.deaths;
            seen.dead = e.health->isDead;
            seen.untagged = e.object->CompareTag("Untagged");
            seen.ignored = e.object->layer == qf::Layers::IgnoreBullet;
        });
        return seen;
    }
    Seen seen;
};

// A hit of exactly the full 40 must kill, so the limit is inclusive. The second enemy is a fresh
// one because the first has already lost a quarter.
TEST_F(EnemyHealthTest, DamageEqualToTheTotalKillsAFullEnemy) {
    Enemy e = MakeEnemy();
    e.health->HitEffect(10);
    EXPECT_FLOAT_EQ(e.health->currentHealth, 0.75f);
    EXPECT_FALSE(e.health->IsDead());
    Enemy f = MakeEnemy();
    f.health->HitEffect(40);
    EXPECT_FLOAT_EQ(f.health->currentHealth, 0);
    EXPECT_TRUE(f.health->IsDead());
    EXPECT_TRUE(f.animation->dead);
}

TEST_F(EnemyHealthTest, TheDeathEventSeesTheEnemyDeadUntaggedAndOutOfTheSearch) {
    Enemy e = MakeEnemy();
    Watch(e);
    e.health->HitEffect(100);
    EXPECT_EQ(seen.deaths, 1);
    EXPECT_TRUE(seen.dead);
    EXPECT_TRUE(seen.untagged);
    EXPECT_TRUE(seen.ignored);
    EXPECT_TRUE(e.animator->IsTriggerSet(qf::Animator::StringToHash("isDeath")));
}

// The first hit leaves 10 of 40; the next takes 20 and kills, and the last strikes an enemy that
// is already dying.
TEST_F(EnemyHealthTest, TwoCrossingHitsInAFrameGiveOneDeathAndOneDamageSequence) {
    Enemy e = MakeEnemy();
    Watch(e);
    Frames(1);
    e.health->HitEffect(30);
    Seconds(0.5f);  // the first knockback is over
    ASSERT_TRUE(e.body->IsKinematic());
    e.health->HitEffect(20);
    EXPECT_EQ(seen.deaths, 1);
    EXPECT_TRUE(e.body->IsKinematic()) << "the death itself knocks nothing back";
    // Clears what the earlier hits left behind, so the checks after the next hit can only see what
    // that hit caused.
    e.particles->hurt->Stop(true);
    e.animator->SetBool("IsHitted", false);
    e.health->HitEffect(20);
    EXPECT_EQ(seen.deaths, 1);
    EXPECT_FALSE(e.body->IsKinematic()) << "the second hit runs the damage sequence";
    EXPECT_TRUE(e.particles->hurt->IsPlaying());
    EXPECT_FALSE(e.animator->GetBool("IsHitted")) << "a dying enemy plays no hurt animation";
    // Long enough to pass the deactivation two seconds after death, so a late second death event
    // would be counted.
    Seconds(3);
    EXPECT_EQ(seen.deaths, 1);
}

// The waits add up to 1.95 s, when the enemy is still active, and then 2.05 s, when it is gone.
// The death effect lasts 3 s and is still playing by then. It must have no parent, because an
// effect under the enemy would be switched off together with it.
TEST_F(EnemyHealthTest, DeactivatedTwoSecondsLaterWhileItsDetachedDeathParticlePlays) {
    Enemy e = MakeEnemy();
    qf::GameObject* glow = Make("Glow", e.object->transform);
    e.health->glowIndicator = glow;
    e.health->IndicatesEnemy();
    ASSERT_TRUE(glow->ActiveSelf());
    e.health->HitEffect(40);
    EXPECT_FALSE(glow->ActiveSelf()) << "the target marker is hidden";
    Seconds(0.15f);
    qf::ParticleSystem* death = e.particles->death.Get();
    EXPECT_TRUE(death->IsPlaying());
    EXPECT_EQ(death->transform->GetParent(), nullptr);
    Seconds(1.8f);
    EXPECT_TRUE(e.object->ActiveSelf());
    Seconds(0.1f);
    EXPECT_FALSE(e.object->ActiveSelf());
    EXPECT_TRUE(death->IsPlaying());
    EXPECT_TRUE(death->gameObject->ActiveInHierarchy());
}

TEST_F(EnemyHealthTest, AHitWithoutTheHurtAnimationStillKnocksBack) {
    Enemy e = MakeEnemy();
    qf::GameObject* hero = Make("Hero");
    // The hero stands on the negative z side, so the push away from it goes along positive z.
    hero->transform->SetPosition({0, 0, -5});
    e.health->player = hero;
    Frames(1);
    e.health->canPlayHurtAnim = false;
    e.health->HitEffect(5);
    EXPECT_FALSE(e.body->IsKinematic());
    EXPECT_TRUE(e.particles->hurt->IsPlaying());
    Frames(2);
    // 10000 along the hero-to-enemy line for one 0.02 s step on 200 kg: a nudge of 1 unit/s.
    EXPECT_NEAR(e.body->GetVelocity().z, 1.0f, 0.05f);
    EXPECT_FALSE(e.animator->GetBool("IsHitted"));
    EXPECT_FALSE(e.animator->IsTriggerSet(qf::Animator::StringToHash("GetHurt")));
    // The knockback must end by itself: the body turns kinematic again and keeps no leftover
    // speed.
    Seconds(0.2f);
    EXPECT_TRUE(e.body->IsKinematic());
    EXPECT_EQ(e.body->GetVelocity(), qf::Vector3(0));
}

TEST_F(EnemyHealthTest, AHitPlaysTheHurtAnimationAndShakesBackToItsScale) {
    Enemy e = MakeEnemy();
    Frames(1);
    e.health->HitEffect(5);
    EXPECT_TRUE(e.animator->GetBool("IsHitted"));
    Seconds(0.25f);
    EXPECT_NE(e.object->transform->GetLocalScale(), qf::Vector3(1));
    Seconds(0.4f);
    EXPECT_EQ(e.object->transform->GetLocalScale(), qf::Vector3(1));
}

// The lagging bar waits 0.5 s and then takes 0.8 s to catch up. At 0.9 s it is halfway from 1 to
// 0.75, which is 0.875. The second hit lands at that moment, and the following 1.5 s cover its
// full 1.3 s of delay and catch-up, so both bars end at 20 of 40.
TEST_F(EnemyHealthTest, TheLaggingBarFollowsTheHealthHalfASecondLater) {
    Enemy e = MakeEnemy();
    Frames(1);
    qf::GameObject* bar = Make("Bar");
    auto* handler = bar->AddComponent<HealthBarHandler>();
    handler->simpleBar = Make("Simple", bar->transform)->AddComponent<qf::Image>();
    handler->lerpingBar = Make("Lerping", bar->transform)->AddComponent<qf::Image>();
    e.health->healthBarHandler = handler;
    e.health->healthBarImage = handler->simpleBar;
    e.health->HitEffect(10);
    EXPECT_FLOAT_EQ(handler->simpleBar->FillAmount(), 0.75f) << "the health shows at once";
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(handler->lerpingBar->FillAmount(), 1);
    Seconds(0.45f);  // 0.4 s into its 0.8 s catch-up
    EXPECT_NEAR(handler->lerpingBar->FillAmount(), 0.875f, 0.03f);
    // A second hit meanwhile: both catch-ups run to the latest health.
    e.health->HitEffect(10);
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(handler->lerpingBar->FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(handler->simpleBar->FillAmount(), 0.5f);
}

TEST_F(EnemyHealthTest, TheHerosMoveHidesEveryTargetMarkerOfAnEnabledEnemy) {
    Enemy e = MakeEnemy();
    qf::GameObject* glow = Make("Glow", e.object->transform);
    e.health->glowIndicator = glow;
    PlayerController::deactivateIndicators.Invoke();
    EXPECT_FALSE(glow->ActiveSelf());
    // The marker is shown again so that the second call would have something to hide; it stays
    // visible because a disabled health component no longer reacts to the shared event.
    glow->SetActive(true);
    e.health->SetEnabled(false);
    PlayerController::deactivateIndicators.Invoke();
    EXPECT_TRUE(glow->ActiveSelf());
}

}  // namespace
}  // namespace quiverfall::testing
