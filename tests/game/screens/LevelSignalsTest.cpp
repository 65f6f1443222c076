// What the player is told on the real levels: the win (the banner, the gates drawn open, the way
// to them, the cleared card with the coins), the one numbering of the HUD and its panels, the
// boss's card and bar, the hits, the owned abilities, and the new sounds, each once for its event.
#include <gtest/gtest.h>

#include "engine/all/EngineTypes.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundBank.h"
#include "engine/camera/Screen.h"
#include "engine/render/Material.h"
#include "game/core/BreakTheDoor.h"
#include "game/core/LevelLoader.h"
#include "game/enemies/CrackController.h"
#include "game/player/ArrowFreeze.h"
#include "game/player/IdentifyEnemy.h"
#include "game/screens/BossBar.h"
#include "game/screens/HitSignals.h"
#include "game/screens/LevelSignals.h"
#include "game/screens/OwnedAbilities.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class LevelSignalsTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
        qf::RegisterEngineTypes();
        qf::Screen::Reset();
        StagesResult read = LoadStages(StagesFile());
        ASSERT_TRUE(read.Ok()) << read.error;
        stages = read.stages;
        sceneStages = stages;
    }
    void TearDown() override {
        qf::Screen::Reset();
        GameplayTest::TearDown();
    }
    // Level `index` of stage `stage` of the game, its enemies out.
    void Play(int stage, int index) {
        SetStartLevel(stage, index);
        Build(stages);
        Frames(1);
        Seconds(2);
    }
    LevelSignals& Signals() { return *engine->FindObjectOfType<LevelSignals>(true); }
    std::vector<EnemyHealthController*> Enemies() {
        return GameManager::instance->level->GetComponentsInChildren<EnemyHealthController>(true);
    }
    void KillAll() {
        for (EnemyHealthController* e : Enemies())
            if (!e->isDead) e->HitEffect(e->totalHealth * 2);
    }
    size_t Played(std::string_view clip) { return qf::AudioSystem::Get().PlayCount(clip); }
    bool Shown(const char* name) {
        const qf::GameObject* object = engine->Find(name);
        return object && object->ActiveInHierarchy();
    }
    qf::GameObject* Hero() { return GameManager::instance->player.Get(); }
    std::vector<LevelLoader> stages;
};

TEST_F(LevelSignalsTest, AWonLevelShowsTheBannerAndTheWayAtOnceAndTheNextLevelStartsWithout) {
    Play(0, 0);
    EXPECT_FALSE(Shown("GateBanner"));
    EXPECT_FALSE(Signals().PathShown());
    KillAll();
    Seconds(0.5f);
    EXPECT_TRUE(Shown("GateBanner"));
    EXPECT_TRUE(Signals().PathShown());
    ASSERT_NE(Signals().PathTarget(), nullptr);
    EXPECT_EQ(Signals().PathTarget(), Level().levelsData.Gate[0].Get());
    // The gate's leaves are drawn swung open and lit.
    const qf::GameObject* leaf = Level().levelsData.Gate[0]->transform->Find("Left/Look")->gameObject;
    const float yaw = qf::math::EulerAngles(leaf->transform->GetLocalRotation()).y;
    EXPECT_GT(std::min(yaw, 360 - yaw), 45.0f);
    EXPECT_GT(leaf->GetComponent<qf::MeshRenderer>()->GetMaterial().emission.r, 0.3f);

    // The banner goes by itself; the kick stores the win and shows the cleared card.
    Seconds(2);
    EXPECT_FALSE(Shown("GateBanner"));
    Level().levelsData.Gate[0]->GetComponent<BreakTheDoor>()->Kicked(*Hero());
    EXPECT_TRUE(Shown("LevelClearedPanel"));
    EXPECT_FALSE(Signals().PathShown());
    EXPECT_FALSE(Shown("EndScreen"));  // not the game's last level
    Seconds(LevelSignals::kClearedSeconds + 0.1f);
    EXPECT_FALSE(Shown("LevelClearedPanel"));

    GameManager* next = Load(stages);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->levelNo, 2);
    EXPECT_FALSE(Shown("GateBanner"));
    EXPECT_FALSE(Signals().GatesOpen());
}

TEST_F(LevelSignalsTest, OnTwoGatesTheWayLeadsToTheNearerOne) {
    // The first level of the game with two gates whose enemies come by themselves (on an ability
    // level they wait for the slot machine).
    bool found = false;
    for (int index = 0; index < static_cast<int>(stages[0].levelname.size()) && !found; ++index) {
        Play(0, index);
        if (Level().levelsData.Gate.size() < 2 || Level().haveAbilities) continue;
        found = true;
        KillAll();
        Seconds(0.3f);
        for (size_t side = 0; side < 2; ++side) {
            const qf::Vector3 gate = Level().levelsData.Gate[side]->transform->GetPosition();
            Hero()->transform->SetPosition({gate.x, 0, gate.z - 4});
            Frames(1);
            EXPECT_EQ(Signals().PathTarget(), Level().levelsData.Gate[side].Get()) << side;
        }
    }
    if (!found) GTEST_SKIP() << "no level of the first stage has two gates";
}

// The stage by its name and the level by its number within it, the same way everywhere.
TEST_F(LevelSignalsTest, TheHudTheFailedAndTheClearedPanelsNumberALevelAlike) {
    Play(0, 2);
    const std::string caption = LevelCaption("Duskmarch", 3);
    EXPECT_EQ(caption, "Duskmarch, level 3");
    EXPECT_EQ(engine->Find("StageName")->GetComponent<qf::Text>()->text, "Duskmarch");
    EXPECT_EQ(engine->Find("LevelNumBar")->GetComponent<qf::Text>()->text, "Lv. 3");
    KillAll();
    Seconds(1.2f);
    Level().levelsData.Gate[0]->GetComponent<BreakTheDoor>()->Kicked(*Hero());
    EXPECT_EQ(engine->Find("ClearedCaption")->GetComponent<qf::Text>()->text, caption + " cleared");
    // The win has moved the stored level on; the failed panel still names the level played.
    Hub().OnLevelFailedInvoke();
    EXPECT_EQ(Hud().levelCaption->text, caption);
    // Its own numbers keep what they always read.
    EXPECT_EQ(Hud().levelText->text, "3");
    EXPECT_EQ(Hud().stageText->text, "1");
}

TEST_F(LevelSignalsTest, TheClearedCardCountsTheCoinsTheLevelEarned) {
    Store().SetInt("TotalCoins", 40);
    Play(0, 0);
    KillAll();
    Seconds(3);  // the coins fly in and are counted
    const int earned = Prefs().GetTotalCoins() - 40;
    EXPECT_GT(earned, 0);
    Level().levelsData.Gate[0]->GetComponent<BreakTheDoor>()->Kicked(*Hero());
    EXPECT_EQ(engine->Find("ClearedCoins")->GetComponent<qf::Text>()->text, "+" + std::to_string(earned));
}

TEST_F(LevelSignalsTest, AfterTheLastLevelOfTheLastStageTheEndScreenShows) {
    const int last = static_cast<int>(stages.size()) - 1;
    Play(last, static_cast<int>(stages[static_cast<size_t>(last)].levelname.size()) - 1);
    EXPECT_FALSE(Shown("EndScreen"));
    KillAll();
    Seconds(1.2f);
    Level().levelsData.Gate[0]->GetComponent<BreakTheDoor>()->Kicked(*Hero());
    EXPECT_TRUE(Shown("EndScreen"));
    EXPECT_EQ(engine->Find("EndScreen")->transform->Find("Title")->gameObject->GetComponent<qf::Text>()->text,
              "You cleared every stage");
}

TEST_F(LevelSignalsTest, ABossLevelOpensOnTheBossesCardAndKeepsItsBarWhileItLives) {
    SetStartLevel(0, 5);  // the first block's boss, the thrower
    Build(stages);
    Frames(2);
    EXPECT_TRUE(Shown("BossCard"));
    EXPECT_EQ(engine->Find("BossCardName")->GetComponent<qf::Text>()->text, "The Golem of Duskmarch");
    Seconds(BossBar::kCardSeconds + 0.1f);
    EXPECT_FALSE(Shown("BossCard"));
    Seconds(1);
    BossBar& bar = *engine->FindObjectOfType<BossBar>();
    ASSERT_NE(bar.Boss(), nullptr);
    EXPECT_TRUE(Shown("BossBar"));
    EXPECT_EQ(Played(qf::sounds::BossEntrance), 1u);
    bar.Boss()->HitEffect(bar.Boss()->totalHealth * 0.25f);
    Frames(1);
    EXPECT_NEAR(bar.fill->FillAmount(), 0.75f, 0.01f);
    bar.Boss()->HitEffect(bar.Boss()->totalHealth);
    Frames(1);
    EXPECT_FALSE(Shown("BossBar"));
    EXPECT_EQ(Played(qf::sounds::BossEntrance), 1u);
}

// The smash's warning: where the crack will run, turned toward the hero, until the crack opens.
TEST_F(LevelSignalsTest, ACrackShowsWhereItWillRunBeforeItOpens) {
    Play(0, 0);
    auto* crack = Make("Smash")->AddComponent<CrackController>();
    crack->transform->SetPosition(Hero()->transform->GetPosition() + qf::Vector3(0, 0, 6));
    crack->ShowPreview(1.2f);
    EXPECT_TRUE(crack->PreviewShown());
    Seconds(1);
    EXPECT_TRUE(crack->PreviewShown());
    crack->GenerateCrack(crack->transform->GetPosition());  // no template: no crack, and no warning left
    EXPECT_FALSE(crack->PreviewShown());
    crack->ShowPreview(0.5f);
    Seconds(0.6f);
    EXPECT_FALSE(crack->PreviewShown()) << "a warning goes by itself";
}

TEST_F(LevelSignalsTest, AnOrdinaryLevelHasNoBossCardNorBar) {
    Play(0, 0);
    EXPECT_FALSE(Shown("BossCard"));
    EXPECT_FALSE(Shown("BossBar"));
}

TEST_F(LevelSignalsTest, AHitShowsItsDamageOverTheEnemyAndFlashesIt) {
    Play(0, 0);
    // The hero holds its fire, so only the test's hits count.
    Hero()->GetComponent<IdentifyEnemy>()->attackRange = 0;
    EnemyHealthController* enemy = Enemies().front();
    DamageNumbers& numbers = *DamageNumbers::Instance;
    EXPECT_EQ(numbers.Showing(), 0);
    enemy->HitEffect(7);
    EXPECT_EQ(numbers.Showing(), 1);
    EXPECT_EQ(numbers.labels[0]->text, "7");
    ASSERT_NE(enemy->GetComponent<HitFlash>(), nullptr);
    Seconds(DamageNumbers::kSeconds + 0.1f);
    EXPECT_EQ(numbers.Showing(), 0);
    // More hits than the pool holds: the oldest make room, nothing grows.
    for (int i = 0; i < DamageNumbers::kPoolSize + 4; ++i) enemy->HitEffect(1);
    EXPECT_EQ(numbers.Showing(), DamageNumbers::kPoolSize);
}

// A frozen enemy is drawn in frost until it thaws, then in its own colours again.
TEST_F(LevelSignalsTest, AFrozenEnemyShowsItsFrostUntilItThaws) {
    Play(0, 0);
    Hero()->GetComponent<IdentifyEnemy>()->attackRange = 0;
    qf::GameObject* enemy = Enemies().front()->gameObject;
    const qf::MeshRenderer* body = enemy->GetComponentsInChildren<qf::MeshRenderer>().front();
    const qf::Color before = body->SharedMaterial()->color;
    FreezeEnemy(*Hero()->GetComponent<IdentifyEnemy>(), *enemy);
    ASSERT_NE(enemy->GetComponent<FrostTint>(), nullptr);
    EXPECT_TRUE(enemy->GetComponent<FrostTint>()->Frozen());
    EXPECT_GT(body->DrawnMaterial()->color.b, before.b - 1e-4f);
    EXPECT_NE(body->DrawnMaterial()->color.r, before.r);
    Seconds(kFreezeSeconds + 0.1f);
    EXPECT_FALSE(enemy->GetComponent<FrostTint>()->Frozen());
    EXPECT_FLOAT_EQ(body->DrawnMaterial()->color.r, before.r);
}

TEST_F(LevelSignalsTest, TheOwnedAbilitiesShowAsIcons) {
    Store().SetInt("BouncyArrow", 1);
    Store().SetInt("FireCircle", 1);
    Play(0, 0);
    EXPECT_EQ(engine->FindObjectOfType<OwnedAbilities>()->Shown(), 2);
    Store().SetInt("FreezingArrow", 1);
    Seconds(OwnedAbilities::kRefreshEvery + 0.1f);
    EXPECT_EQ(engine->FindObjectOfType<OwnedAbilities>()->Shown(), 3);
}

// Each of the new sounds once for its event.
TEST_F(LevelSignalsTest, TheHerosDeathHasItsSoundOnce) {
    Play(0, 0);
    EXPECT_EQ(Played(qf::sounds::PlayerDeath), 0u);
    Hub().OnPlayerDeathInvoke();
    EXPECT_EQ(Played(qf::sounds::PlayerDeath), 1u);
}

TEST_F(LevelSignalsTest, EachCoinAndTheKickHaveTheirSoundOnce) {
    Play(0, 0);
    EXPECT_EQ(Played(qf::sounds::CoinPickup), 0u);
    KillAll();
    Seconds(3);
    const int coins = Prefs().GetTotalCoins();
    ASSERT_GT(coins, 0);
    EXPECT_EQ(Played(qf::sounds::CoinPickup), static_cast<size_t>(coins));
    EXPECT_EQ(Played(qf::sounds::Kick), 0u);
    Level().levelsData.Gate[0]->GetComponent<BreakTheDoor>()->Kicked(*Hero());
    EXPECT_EQ(Played(qf::sounds::Kick), 1u);
}

}  // namespace
}  // namespace quiverfall::testing
