// Granting each ability and applying the owned ones at a level start: what the store holds
// before and after, and what the hero does with it.
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/player/AbilityHarness.h"

namespace quiverfall::testing {
namespace {

struct GrantCase {
    // Also becomes part of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* label;
    AllPlayerAbilities grant;
    // May be left empty; the test then goes straight to the tap.
    std::function<void(AbilityTest&)> before;  // the store and the hero before the tap
    // Required: the test calls it without asking whether it is set.
    std::function<void(AbilityTest&)> after;   // the store and the hero after it
};

// Found by the test library through the argument's type. It makes a failure print the label
// instead of the raw bytes of the struct.
void PrintTo(const GrantCase& c, std::ostream* os) {
    *os << c.label;
}

class AbilityGrantTest : public AbilityTest, public ::testing::WithParamInterface<GrantCase> {};

// The level is started first, then the case prepares its state, so the start cannot overwrite that
// preparation. Heal is not in the table; it has tests of its own below.
TEST_P(AbilityGrantTest, TheTapStoresTheFlagAndTheHeroHasTheAbility) {
    const GrantCase& c = GetParam();
    Play();
    if (c.before) c.before(*this);
    Grant(c.grant);
    // The range and speed flags share their keys with the stats; the store keeps both.
    EXPECT_EQ(Store().GetInt(AbilityName(c.grant)), 1);
    c.after(*this);
}

// A list of exactly one ring. Compared with Rings(), it fails on a second ring as well as on a
// missing one.
std::vector<std::string> Named(const char* ring) {
    return {ring};
}

INSTANTIATE_TEST_SUITE_P(
    EveryAbility, AbilityGrantTest,
    ::testing::Values(GrantCase{"BouncyArrow",
                                AllPlayerAbilities::BouncyArrow,
                                {},
                                [](AbilityTest& t) { EXPECT_TRUE(t.Arrows().isBouncy); }},
                      GrantCase{"FireCircle",
                                AllPlayerAbilities::FireCircle,
                                {},
                                [](AbilityTest& t) {
                                    EXPECT_EQ(t.Rings(), Named("FireCircle"));
                                    // The two rings exclude each other, so the flag of the other
                                    // one must read 0 after the tap.
                                    EXPECT_EQ(t.Store().GetInt("SwordCircle"), 0);
                                }},
                      GrantCase{"singleArrow", AllPlayerAbilities::singleArrow,
                                [](AbilityTest& t) { t.Arrows().bulletType = BulletType::MultipleLeftRight; },
                                [](AbilityTest& t) { EXPECT_EQ(t.Arrows().bulletType, BulletType::single); }},
                      GrantCase{"multipleForwardArrow",
                                AllPlayerAbilities::multipleForwardArrow,
                                {},
                                [](AbilityTest& t) { EXPECT_EQ(t.Arrows().bulletType, BulletType::multipleForward); }},
                      GrantCase{
                          "MultipleLeftRightArrow",
                          AllPlayerAbilities::MultipleLeftRightArrow,
                          {},
                          [](AbilityTest& t) { EXPECT_EQ(t.Arrows().bulletType, BulletType::MultipleLeftRight); }},
                      GrantCase{"AttackRange",
                                AllPlayerAbilities::AttackRange,
                                {},
                                [](AbilityTest& t) {
                                    // The default of 15 plus 2. The store and the hero's finder
                                    // are both checked, because one could be raised without the
                                    // other.
                                    EXPECT_FLOAT_EQ(t.Store().GetFloat("AttackRange", 15), 17);
                                    EXPECT_FLOAT_EQ(t.Finder().attackRange, 17);
                                }},
                      GrantCase{"SwordCircle",
                                AllPlayerAbilities::SwordCircle,
                                {},
                                [](AbilityTest& t) {
                                    EXPECT_EQ(t.Rings(), Named("SwordCircle"));
                                    EXPECT_EQ(t.Store().GetInt("FireCircle"), 0);
                                }},
                      GrantCase{"FreezingArrow",
                                AllPlayerAbilities::FreezingArrow,
                                {},
                                [](AbilityTest& t) { EXPECT_TRUE(t.Abilities().isFreezingArrow); }},
                      GrantCase{"AttackSpeed",
                                AllPlayerAbilities::AttackSpeed,
                                {},
                                [](AbilityTest& t) {
                                    // The default of 1 plus 0.2, in the store and in the animation
                                    // that plays at that speed.
                                    EXPECT_FLOAT_EQ(t.Store().GetFloat("AttackSpeed", 1), 1.2f);
                                    EXPECT_FLOAT_EQ(t.AttackAnimationSpeed(), 1.2f);
                                }}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return std::string(info.param.label); });

class AbilitiesTest : public AbilityTest {
protected:
    // The hero's health bar as the level built it; a bar of the stored health when the hero
    // has none.
    qf::Slider& HealthBar() {
        // Makes only what is missing: first the component, then its bar. Calling it again returns
        // the same bar, so a test may hold the reference across a grant.
        PlayerHealthEffects* health = PlayerHealthEffects::Instance.Get();
        if (!health) {
            health = HeroObject().AddComponent<PlayerHealthEffects>();
            // The instance is set by hand so that code reaching the health effects through it
            // finds this component.
            PlayerHealthEffects::Instance = health;
        }
        if (!health->playerHealth) {
            auto* bar = Make("HealthBar")->AddComponent<qf::Slider>();
            bar->SetMaxValue(static_cast<float>(Prefs().GetPlayerMaxHealth()));
            bar->SetValue(Prefs().GetPlayerCurrentHealth());
            health->playerHealth = bar;
        }
        return *health->playerHealth;
    }
};

// Three numbers that are easily mixed up: the stored maximum goes from 100 to 120, the stored
// health becomes 170, above that maximum, and the bar stays at 100, because it keeps the maximum
// it was built with for this level.
TEST_F(AbilitiesTest, HealAtFullHealthWithoutStoredHealthRaisesTheMaximumAndKeepsTheBarFull) {
    Play();
    // The case is about a store without this key. If a level start began to write it, the test
    // would stop here instead of checking another case.
    ASSERT_FALSE(Store().HasKey("CurrentHealth"));
    qf::Slider& bar = HealthBar();
    ASSERT_FLOAT_EQ(bar.Value(), 100);
    Grant(AllPlayerAbilities::Heal);
    EXPECT_EQ(Store().GetInt("PlayerMaxHealth"), 120);
    EXPECT_FLOAT_EQ(Store().GetFloat("CurrentHealth"), 170);
    EXPECT_FLOAT_EQ(bar.Value(), 100);  // this level's maximum
    EXPECT_FLOAT_EQ(bar.NormalizedValue(), 1);
}

TEST_F(AbilitiesTest, AFireRingReplacesASwordRing) {
    // Stored before the level starts, so the sword ring comes from the start and not from a tap.
    Store().SetInt("SwordCircle", 1);
    Play();
    ASSERT_EQ(Rings(), Named("SwordCircle"));
    Grant(AllPlayerAbilities::FireCircle);
    EXPECT_EQ(Store().GetInt("SwordCircle"), 0);
    EXPECT_EQ(Store().GetInt("FireCircle"), 1);
    EXPECT_EQ(Rings(), Named("FireCircle"));
    // The frame gives the replaced ring time to go. One child under the holder then means that the
    // old object is gone and not merely left beside the new one.
    Frames(1);
    EXPECT_EQ(Abilities().circularAbilityPos->ChildCount(), 1u);
}

// The tap on an ability that is already active turns the hero's switch over, from on to off, while
// the ability stays owned. The next level start reads the store and switches it on again.
TEST_F(AbilitiesTest, FreezingArrowGrantedWhileActiveSwitchesFreezingOffUntilTheNextLevel) {
    Store().SetInt("FreezingArrow", 1);
    Play();
    ASSERT_TRUE(Abilities().isFreezingArrow);  // switched on at the level start
    Grant(AllPlayerAbilities::FreezingArrow);
    EXPECT_FALSE(Abilities().isFreezingArrow);
    PlayNext();
    EXPECT_TRUE(Abilities().isFreezingArrow);
}

TEST_F(AbilitiesTest, TwoRangeGrantsGiveSeventeenThenNineteen) {
    Play();
    Grant(AllPlayerAbilities::AttackRange);
    EXPECT_FLOAT_EQ(Store().GetFloat("AttackRange"), 17);
    Grant(AllPlayerAbilities::AttackRange);
    EXPECT_FLOAT_EQ(Store().GetFloat("AttackRange"), 19);
    // The flag and the number share one key and differ only by type: GetInt gives 1 while GetFloat
    // gives 19. Reading with the wrong type gives the other value's meaning.
    EXPECT_EQ(Store().GetInt("AttackRange"), 1);
    EXPECT_FLOAT_EQ(Finder().attackRange, 19);
    PlayNext();
    EXPECT_FLOAT_EQ(Finder().attackRange, 19);  // read from the store, not granted again
}

// The animation speed belongs to the level's hero, so a new level has to set it again from the
// stored number.
TEST_F(AbilitiesTest, TheAttackSpeedIsAppliedAgainAtTheNextLevelStart) {
    Play();
    Grant(AllPlayerAbilities::AttackSpeed);
    ASSERT_FLOAT_EQ(AttackAnimationSpeed(), 1.2f);
    PlayNext();
    EXPECT_EQ(Store().GetInt("AttackSpeed"), 1);
    EXPECT_FLOAT_EQ(AttackAnimationSpeed(), 1.2f);
}

// Owned abilities are for good: a level start applies the stored speed, it does not grant again.
TEST_F(AbilitiesTest, TwoSpeedGrantsKeepTheirSpeedAtEveryLaterLevelStart) {
    Play();
    Grant(AllPlayerAbilities::AttackSpeed);
    Grant(AllPlayerAbilities::AttackSpeed);
    ASSERT_FLOAT_EQ(AttackAnimationSpeed(), 1.4f);
    // Three starts, because a start that granted again would add 0.2 each time: 1.6, 1.8 and 2.0
    // instead of staying at 1.4.
    for (int level = 0; level < 3; ++level) {
        SCOPED_TRACE(level);
        PlayNext();
        EXPECT_FLOAT_EQ(AttackAnimationSpeed(), 1.4f);
        EXPECT_FLOAT_EQ(Store().GetFloat("AttackSpeed"), 1.4f);
        EXPECT_EQ(Store().GetInt("AttackSpeed"), 1);
    }
    Grant(AllPlayerAbilities::AttackSpeed);
    EXPECT_FLOAT_EQ(AttackAnimationSpeed(), 1.6f) << "a third grant adds to the kept speed";
}

TEST_F(AbilitiesTest, ALevelStartAppliesEveryOwnedAbilityButRangeAndHeal) {
    // Only the flags are written, without the numbers that a real grant would store beside them.
    // Any change of range or health would therefore come from the level start itself.
    for (const char* owned : {"BouncyArrow", "multipleForwardArrow", "FireCircle", "AttackRange", "Heal"})
        Store().SetInt(owned, 1);
    Play();
    EXPECT_TRUE(Arrows().isBouncy);
    EXPECT_EQ(Arrows().bulletType, BulletType::multipleForward);
    EXPECT_EQ(Rings(), Named("FireCircle"));
    // Still the default: the range comes from the stored number, and there is none. Granting here
    // would give 17.
    EXPECT_FLOAT_EQ(Finder().attackRange, 15);
    // The fallback of 100 comes back as long as no maximum was written; a heal at the start would
    // have stored 120.
    EXPECT_EQ(Store().GetInt("PlayerMaxHealth", 100), 100);
}

// Ownership is read as an integer. A 1 stored as a float or as text under the same key counts as
// no flag.
TEST_F(AbilitiesTest, AFlagStoredAsAnotherTypeIsNotOwned) {
    Store().SetFloat("BouncyArrow", 1);
    Store().SetString("FireCircle", "1");
    Play();
    EXPECT_FALSE(Arrows().isBouncy);
    EXPECT_TRUE(Rings().empty());
}

TEST_F(AbilitiesTest, TheChoiceIsReportedWithTheStageAndLevel) {
    // The argument counts from 0 and the report from 1, so level 3 appears as Level4 in the event
    // below.
    Play(3);
    Grant(AllPlayerAbilities::FireCircle);
    EXPECT_EQ(DesignEvents("PlayerAbility:FireCircle:Pressed"), 1u);
    EXPECT_EQ(DesignEvents("LevelAbility:FireCircle:Duskmarch:Level4"), 1u);
}

TEST_F(AbilitiesTest, TheChoiceClosesThePanelAndTheEnemiesComeASecondLater) {
    Play();
    // Puts the game on hold, as a choice made during a pause finds it. The grant itself has to set
    // the scale back to 1.
    qf::Time::SetTimeScale(0);
    Grant(AllPlayerAbilities::BouncyArrow);
    EXPECT_EQ(qf::Time::TimeScale(), 1);
    EXPECT_FALSE(Abilities().abilityCanvas->ActiveSelf());
    // The two waits put the checks at 0.9 and 1.1 s, just before and just after the second that
    // the enemies take.
    Seconds(0.9f);
    EXPECT_FALSE(Hud().hudPannel->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(Hud().hudPannel->ActiveSelf());
    // One of the power-up bursts went off; a heal plays none.
    int playing = 0;
    // Each active burst adds 1, so the sum is the number of bursts playing.
    for (auto& burst : Abilities().powerUpParticles) playing += burst->gameObject->ActiveSelf();
    EXPECT_EQ(playing, 1);
}

TEST_F(AbilitiesTest, WithoutPowerUpBurstsTheChoiceSaysSoAndStillGrants) {
    Play();
    Abilities().powerUpParticles.clear();
    Grant(AllPlayerAbilities::BouncyArrow);
    EXPECT_EQ(qf::PlatformLog::Count("has no power-up particles"), 1u);
    EXPECT_EQ(Store().GetInt("BouncyArrow"), 1);
    // A heal plays no burst, so it has nothing to miss and the count of messages stays at 1.
    Grant(AllPlayerAbilities::Heal);
    EXPECT_EQ(qf::PlatformLog::Count("has no power-up particles"), 1u);
}

TEST_F(AbilitiesTest, TheSwordCycleAndTheRingHitCountKeepTheirTimes) {
    Play();
    PlayerAbilities& a = Abilities();
    a.circle = Make("Circle");
    a.circle1 = Make("Circle1");
    // Sixteen hits leave the ring on; the seventeenth, below, switches both circles off. They come
    // back after about 5 s with the count at 0.
    for (int n = 0; n < 16; ++n) a.CircleHit();
    EXPECT_TRUE(a.circle->ActiveSelf());
    a.CircleHit();
    EXPECT_FALSE(a.circle->ActiveSelf());
    EXPECT_FALSE(a.circle1->ActiveSelf());
    Seconds(5.1f);
    EXPECT_TRUE(a.circle->ActiveSelf());
    EXPECT_EQ(a.circleHitCount, 0);

    // Times from this call: off by 7.1 s, on again at 17.1, still on at 24.6 and off at 25.2. That
    // fits a second pass from about 17 to 25 s, longer than the first.
    a.EnableSwordCircleForDuration(3);
    EXPECT_TRUE(a.circle1->ActiveSelf());
    Seconds(7.1f);
    EXPECT_FALSE(a.circle1->ActiveSelf());
    EXPECT_EQ(a.i, 1);
    Seconds(10);
    EXPECT_TRUE(a.circle1->ActiveSelf());
    Seconds(7.5f);
    EXPECT_TRUE(a.circle1->ActiveSelf());  // later passes last 8 s
    Seconds(0.6f);
    EXPECT_FALSE(a.circle1->ActiveSelf());
    a.StopRoutines();
    // Without the stop the ring would be due again about 10 s after it went off; 11 s pass that
    // moment.
    Seconds(11);
    EXPECT_FALSE(a.circle1->ActiveSelf());
}

// The fire ring of the game's own template, turning around the hero of a real level, hurts an
// enemy standing in its sweep.
TEST_F(AbilitiesTest, TheFireRingSweepsThroughAnEnemyBesideTheHero) {
    // The ring comes from the level start, without a tap, so the ability panel plays no part here.
    Store().SetInt("FireCircle", 1);
    Play(2);
    ASSERT_EQ(Rings(), Named("FireCircle"));
    Seconds(2.5f);  // the enemies have come
    std::vector<EnemyHealthController*> enemies = engine->FindObjectsOfType<EnemyHealthController>();
    ASSERT_FALSE(enemies.empty());
    EnemyHealthController& enemy = *enemies.front();
    qf::Vector3 hero = HeroObject().transform->GetPosition();
    // Put beside the hero by hand, since an enemy left where it came might never be reached by the
    // ring.
    enemy.transform->SetPosition(hero + qf::Vector3(2.4f, 0, 0));
    // Read after the wait and the move, so that earlier damage is not counted.
    float before = enemy.currentHealth;
    Seconds(2.5f);  // more than one turn of the ring
    // Only a loss is asked for, not an amount, because the number of hits depends on where the
    // ring was in its turn when the enemy was put there.
    EXPECT_LT(enemy.currentHealth, before);
}

}  // namespace
}  // namespace quiverfall::testing
