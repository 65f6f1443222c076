// The hero's health in the gameplay scene: every damage source's steps (health, popup, number,
// haptics, shake, death), the contact dispatch, the revive, the health carried between levels,
// the hazard mover and the sound switches.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/platform/Haptics.h"
#include "engine/ui/Ui.h"
#include "game/player/AreaHazardEffect.h"
#include "game/player/Destroy.h"
#include "game/player/MeleeDamage.h"
#include "game/player/MoveTowardsTarget.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/PlayerSounds.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

// Drives the hero's health in a built level and checks what each kind of harm leaves behind. A
// test sets the health, then either hands a hazard's collider straight to the contact handler,
// calls the hazard's own GiveDamage, or lets physics bring the two together. It then reads back
// the bar's value, the number, the popup, the camera noise and the stored preferences. The value
// and the number are read separately because some damage paths change one without the other. Death
// is sticky: once isDead is set, later hits do nothing until a revive or a test clears it.
class HeroHealthTest : public GameplayTest {
public:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterUiTypes();  // the health bar is a template of screen elements
        qf::Haptics::ResetToDefaults();
        // The level has to run two frames before the health singleton and its bar are asserted,
        // since the accessors below dereference both without a check.
        BuildLevel("Meadow1");
        Frames(2);
        ASSERT_TRUE(PlayerHealthEffects::Instance);
        ASSERT_TRUE(Health().playerHealth);
        // Counts death events rather than reading a flag, so a hero that died twice would show as
        // 2.
        Hub().OnPlayerDeath.Add(GameManager::instance->gameObject, [this] { ++deaths; });
    }
    PlayerHealthEffects& Health() { return *PlayerHealthEffects::Instance; }
    float Value() { return Health().playerHealth->Value(); }
    // Setting the bar alone would leave the old number on screen. ShowHealth rewrites it, so a
    // case starting at 100 begins with "100" and a path that never touches the number can be
    // recognised by it.
    void SetHealth(float v) {
        Health().playerHealth->SetValue(v);
        Health().ShowHealth();
    }
    // An inactive popup reads as "(hidden)" whatever text it still holds, so the text of an
    // earlier hit cannot pass for a new one.
    std::string Popup() {
        qf::Text* popup = Health().damageAmtText.Get();
        return popup && popup->gameObject->ActiveSelf() ? popup->text : std::string("(hidden)");
    }
    std::string Number() { return Health().totalHealth->text; }
    // The noise of whichever view is live.
    float Shake() {
        // Takes the larger gain of the two cameras, so a test needn't know which one the level is
        // using; a missing camera is skipped, and with neither the result is 0.
        GameManager& gm = *GameManager::instance;
        float gain = 0;
        for (qf::VirtualCamera* c : {gm.camOne.Get(), gm.camTwo.Get()})
            if (c) gain = std::max(gain, c->noise.amplitudeGain);
        return gain;
    }
    qf::GameObject* Source(const char* name, const char* tag = "Untagged") {
        qf::GameObject* o = Make(name);
        o->tag = tag;
        return o;
    }
    // The hero touches a hazard's trigger.
    void Touch(qf::GameObject& hazard) {
        // Reuses a collider the hazard already has, so the same hazard can touch the hero
        // repeatedly. The handler is called directly, which makes the hit take effect at once,
        // without a physics step.
        auto* box = hazard.GetOrAddComponent<qf::BoxCollider>();
        box->SetTrigger(true);
        Health().OnTriggerEnter(*box);
    }
    int deaths = 0;
};

// One row of the damage table: the starting health, the action that hurts, and what must be seen
// afterwards. The medium and heavy fields count haptic pulses, shake is the camera gain one frame
// after the hit, and dies covers both the flag and exactly one death event.
struct HitCase {
    const char* name;
    float before;
    std::function<void(HeroHealthTest&, qf::GameObject&)> hit;
    float after;
    const char* popup;
    const char* number;
    int medium, heavy;
    float shake;
    bool dies;
};

TEST_F(HeroHealthTest, EveryDamageSourceTakesItsOwnSteps) {
    // Popup and number follow different rules. A melee hit of 7.9 on 100 leaves 92.1 and shows
    // "92.1", but its popup drops the fraction and reads "-7". The laser and the self-deactivating
    // projectile lower the value while the popup stays hidden and the number keeps its old text:
    // 100 becomes 85 and still reads "100". Damage beyond what is left stops at 0, yet the popup
    // shows the full amount, so 30 on 5 gives "-30" and "0".
    const HitCase cases[] = {
        {"beam on 10", 10,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.tag = "Beam";
             t.Touch(o);
         },
         0, "-10", "0", 0, 0, 0.4f, true},
        {"melee 7.9", 100,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.AddComponent<MeleeDamage>()->damage = 7.9f;
             t.Touch(o);
         },
         92.1f, "-7", "92.1", 1, 0, 0.4f, false},
        {"weapon of the second set", 100,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.AddComponent<MeleeWeaponEnemy>();
             t.Touch(o);
         },
         90, "-10", "90", 1, 0, 0.4f, false},
        {"laser", 100,
         [](HeroHealthTest&, qf::GameObject& o) {
             // The laser is fired through its own GiveDamage instead of a contact, because the
             // contact handler leaves a laser's damage to the laser.
             o.AddComponent<LaserDamage>()->damage = 15;
             o.GetComponent<LaserDamage>()->GiveDamage();
         },
         85, "(hidden)", "100", 1, 0, 1, false},
        {"area", 100, [](HeroHealthTest&, qf::GameObject& o) { o.AddComponent<AreaHazardEffect>()->GiveDamage(); }, 90,
         "-10", "90", 0, 1, 2.5f, false},
        {"cone", 100,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.tag = "Cone";
             t.Touch(o);
         },
         98, "-2", "98", 0, 0, 0.4f, false},
        {"a projectile", 100,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.AddComponent<Destroy>()->damage = 12;
             t.Touch(o);
         },
         88, "-12", "88", 1, 0, 0.4f, false},
        {"a self-deactivating projectile on 10", 10,
         [](HeroHealthTest&, qf::GameObject& o) { o.AddComponent<DestroyAutomatically>()->GiveDamage(); }, 0,
         "(hidden)", "10", 1, 0, 1, true},
        {"more than is left", 5,
         [](HeroHealthTest& t, qf::GameObject& o) {
             o.AddComponent<MeleeDamage>()->damage = 30;
             t.Touch(o);
         },
         0, "-30", "0", 1, 0, 0.4f, true},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A row that killed the hero leaves isDead set, and a dead hero takes no damage, so every
        // later row would fail without this reset. The popup, haptic counts and death count are
        // cleared for the same reason.
        Health().isDead = false;
        SetHealth(c.before);
        Health().damageAmtText->gameObject->SetActive(false);
        qf::Haptics::ResetToDefaults();
        deaths = 0;
        qf::GameObject* source = Source(c.name);
        c.hit(*this, *source);
        EXPECT_FLOAT_EQ(Value(), c.after);
        EXPECT_EQ(Popup(), c.popup);
        EXPECT_EQ(Number(), c.number);
        EXPECT_EQ(qf::Haptics::PlayedCount(qf::HapticPulse::Medium), c.medium);
        EXPECT_EQ(qf::Haptics::PlayedCount(qf::HapticPulse::Heavy), c.heavy);
        // Value, popup, number and haptics are checked before any frame runs; the camera gain is
        // read only after one.
        Frames(1);
        EXPECT_FLOAT_EQ(Shake(), c.shake);
        EXPECT_EQ(Health().isDead, c.dies);
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        // Waiting past the half second lets the shake die down, so the next row's gain is its own.
        Seconds(0.6f);
        EXPECT_FLOAT_EQ(Shake(), 0) << "a shake lasts half a second";
        // The hazard is removed at once so that its collider and damage component are gone before
        // the next row starts.
        engine->DestroyImmediate(source);
    }
}

// The first beam takes 10 from 10 and kills. A blade contact, the same beam again and a direct
// area hit follow, covering both ways damage arrives; the death count must stay at 1 and the
// number at "0".
TEST_F(HeroHealthTest, ADeadHeroIsHurtByNothingAndDiesOnce) {
    SetHealth(10);
    qf::GameObject* beam = Source("Beam", "Beam");
    Touch(*beam);
    ASSERT_TRUE(Health().isDead);
    EXPECT_EQ(Store().GetInt("CanPlay"), 1);
    EXPECT_TRUE(Health().deathEffect->IsPlaying());
    qf::GameObject* blade = Source("Blade");
    blade->AddComponent<MeleeDamage>()->damage = 5;
    Touch(*blade);
    Touch(*beam);
    blade->AddComponent<AreaHazardEffect>()->GiveDamage();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Number(), "0");
}

// A laser is tagged "Beam" as well: its contact is the beam's 10, never its own damage too.
TEST_F(HeroHealthTest, TheContactLeavesLasersExpiringProjectilesAndBurningGroundToTheirOwnBindings) {
    qf::GameObject* laser = Source("Laser", "Beam");
    laser->AddComponent<LaserDamage>()->damage = 15;
    Touch(*laser);
    EXPECT_FLOAT_EQ(Value(), 90);
    qf::GameObject* quiet = Source("Quiet");
    quiet->AddComponent<DestroyAutomatically>();
    // Both components sit on one object, so a contact that applied either of them would move the
    // health off the 90 left by the laser.
    quiet->AddComponent<AreaHazardEffect>();
    Touch(*quiet);
    EXPECT_FLOAT_EQ(Value(), 90);
    EXPECT_TRUE(quiet->ActiveSelf()) << "the expiring projectile was not put away";
}

// Health goes from 10 to 0, back to 100 on the revive, then to 90. The second touch uses the same
// beam, which shows that the revive lifts the block on damage and doesn't just refill the bar.
TEST_F(HeroHealthTest, ReviveRefillsAndHitsCountAgain) {
    SetHealth(10);
    qf::GameObject* beam = Source("Beam", "Beam");
    Touch(*beam);
    Hub().OnPlayerReviveInvoke();
    EXPECT_FALSE(Health().isDead);
    EXPECT_FLOAT_EQ(Value(), 100);
    EXPECT_EQ(Number(), "100");
    EXPECT_FLOAT_EQ(Store().GetFloat("CurrentHealth"), 100);
    Touch(*beam);
    EXPECT_FLOAT_EQ(Value(), 90);
}

// Switching the component off is what saves the health, and it only overwrites a key that already
// exists. With no key, 60 is not written; with 100 stored, the 60 replaces it; after a fatal beam
// the stored 60 stays.
TEST_F(HeroHealthTest, HealthIsCarriedOnlyWhenAValueIsStoredAndTheHeroLives) {
    SetHealth(60);
    Health().SetEnabled(false);
    EXPECT_FALSE(Store().HasKey("CurrentHealth")) << "nothing stored: the next level starts full";
    Health().SetEnabled(true);
    Store().SetFloat("CurrentHealth", 100);
    Health().SetEnabled(false);
    EXPECT_FLOAT_EQ(Store().GetFloat("CurrentHealth"), 60);
    Health().SetEnabled(true);
    SetHealth(10);
    Touch(*Source("Beam", "Beam"));
    Health().SetEnabled(false);
    EXPECT_FLOAT_EQ(Store().GetFloat("CurrentHealth"), 60) << "a dead hero's 0 is not carried";
}

TEST_F(HeroHealthTest, TheNextLevelStartsWithTheStoredHealth) {
    Store().SetFloat("CurrentHealth", 100);  // as a revive or a heal leaves it
    // The health differs from the stored 100, so reading 42.5 after the load proves that the
    // leaving level saved its current value and the new one read it.
    SetHealth(42.5f);
    Load({{"Solo", {"Meadow1"}}});
    Frames(2);
    EXPECT_FLOAT_EQ(Value(), 42.5f);
    EXPECT_EQ(Number(), "42.5");
}

TEST_F(HeroHealthTest, AWeaponTriggerReachesTheHeroThroughItsContact) {
    qf::GameObject* hero = GameManager::instance->player.Get();
    qf::GameObject* weapon = Make("Blade");
    // Three units away the blade doesn't reach the hero, so the first check at 100 rules out
    // damage without contact. Moved onto the hero, it overlaps for three frames but costs 9 once:
    // 91, not 73.
    weapon->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(0, 1, 3));
    weapon->AddComponentWith<qf::BoxCollider>([](qf::BoxCollider& b) { b.SetTrigger(true); });
    weapon->AddComponent<MeleeDamage>()->damage = 9;
    Frames(2);
    EXPECT_FLOAT_EQ(Value(), 100);
    weapon->transform->SetPosition(hero->transform->GetPosition() + qf::Vector3(0, 1, 0));
    Frames(3);
    EXPECT_FLOAT_EQ(Value(), 91) << "one blow per contact";
}

TEST_F(HeroHealthTest, ARelaunchedHazardIsNotSwitchedOffByItsEarlierFlight) {
    qf::GameObject* orb = Make("Orb");
    auto* body = orb->AddComponent<qf::Rigidbody>();
    body->SetUseGravity(false);
    auto* mover = orb->AddComponent<MoveTowardsTarget>();
    mover->rb = body;
    Seconds(1);
    // Switching off and on begins a second flight one second after the first. A leftover timer
    // from the first would fire within the next half second; the new flight's own switch-off falls
    // between 0.5 and 1.3 seconds after the relaunch.
    orb->SetActive(false);
    orb->SetActive(true);
    Seconds(0.5f);
    EXPECT_TRUE(orb->ActiveSelf()) << "the first flight's switch-off was cancelled";
    Seconds(0.8f);
    EXPECT_FALSE(orb->ActiveSelf());
}

TEST_F(HeroHealthTest, AHazardWithoutAnAimPointWarnsAndStillGoesAway) {
    // Capture has to start before the mover is added, because the warning is checked right after
    // AddComponent, with no frame in between. The mover disables itself, yet its object must still
    // go inactive within 1.3 seconds.
    qf::PlatformLog::StartCapture();
    GameManager::instance->playerArrowPoint = nullptr;
    qf::GameObject* orb = Make("Orb");
    auto* mover = orb->AddComponent<MoveTowardsTarget>();
    EXPECT_TRUE(qf::PlatformLog::Contains("GameManager or target not found."));
    EXPECT_FALSE(mover->IsEnabled());
    Seconds(1.3f);
    EXPECT_FALSE(orb->ActiveSelf());
    qf::PlatformLog::StopCapture();
}

TEST_F(HeroHealthTest, EffectsOffMutesTheGatesAndOnRestoresThem) {
    qf::GameObject* gate = Make("Gate");
    auto* gateSound = gate->AddComponent<qf::AudioSource>();
    // Listing the gate in the level's data is the only link this test makes between its sound and
    // the switches, so it has to come before the first toggle.
    Level().levelsData.Gate.emplace_back(gate);
    PlayerSounds& sounds = *GameManager::instance->playerSounds;
    HudManager& hud = Hud();
    sounds.EffectsToggle();
    EXPECT_FALSE(Constant::SFX);
    EXPECT_FALSE(gateSound->IsEnabled());
    EXPECT_FALSE(sounds.effectsSource->IsEnabled());
    EXPECT_EQ(hud.effects->sprite, hud.effectsMute);
    sounds.EffectsToggle();
    EXPECT_TRUE(Constant::SFX);
    EXPECT_TRUE(gateSound->IsEnabled());
    EXPECT_TRUE(sounds.effectsSource->IsEnabled());
    EXPECT_EQ(hud.effects->sprite, hud.effectsPlay);
    sounds.MusicToggle();
    EXPECT_FALSE(Constant::Music);
    EXPECT_EQ(hud.music->sprite, hud.musicMute);
    for (auto& music : sounds.allMusicAudioSource) EXPECT_FALSE(music->GetComponent<qf::AudioSource>()->IsEnabled());
}

}  // namespace
}  // namespace quiverfall::testing
