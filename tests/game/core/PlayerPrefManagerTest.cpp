// The progress store: defaults of a fresh installation, the failure rewind and key independence.
#include <gtest/gtest.h>

#include "engine/platform/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

class PlayerPrefManagerTest : public qf::testing::EngineTest {
protected:
    void SetUp() override {
        qf::PreferenceStore::OpenShared(dir.Path());
        // Built but not yet created, so the game manager does not select a level here.
        engine->BeginBuild();
        gm = Make("GameManager")->AddComponent<GameManager>();
        gm->levelLoader = {{"Forest", {"F1", "F2"}}, {"Desert", {"D1"}}};
        GameManager::instance = gm;
        prefs = Make("Prefs")->AddComponent<PlayerPrefManager>();
    }
    void TearDown() override {
        GameManager::instance.Reset();
        EngineTest::TearDown();
        qf::PreferenceStore::CloseShared();
    }
    qf::PreferenceStore& Store() { return qf::PreferenceStore::Instance(); }

    qf::testing::TempDir dir;
    GameManager* gm = nullptr;
    PlayerPrefManager* prefs = nullptr;
};

TEST_F(PlayerPrefManagerTest, FreshInstallationReadsTheDefaults) {
    EXPECT_EQ(prefs->GetStageReached(), 0);
    EXPECT_EQ(prefs->GetStage("Forest"), 0);
    EXPECT_EQ(prefs->GetTotalCoins(), 0);
    EXPECT_EQ(prefs->GetCurrentLevel(), 0);
    EXPECT_EQ(prefs->GetPlayerMaxHealth(), 100);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(prefs->GetAttackRange(), 15);
    EXPECT_FLOAT_EQ(prefs->GetAttackSpeed(), 1);
    EXPECT_FLOAT_EQ(prefs->GetAttackDamage(), 10);
    EXPECT_EQ(prefs->GetEffectsVolume(), 1);
    EXPECT_EQ(prefs->GetFirstStage(), 0);
}

TEST_F(PlayerPrefManagerTest, FirstRunMarksTheInstallationAndStartsTheStageAtItsFirstLevel) {
    prefs->SetStageReached(1);
    prefs->SetStage("Forest", 4);
    engine->EndBuild();  // created: StageReached back to 0 on a first launch
    EXPECT_EQ(prefs->GetStageReached(), 0);
    Frames(1);  // first run
    EXPECT_EQ(prefs->GetFirstStage(), 1);
    EXPECT_EQ(prefs->GetStage("Forest"), 0);
}

TEST_F(PlayerPrefManagerTest, CurrentHealthDefaultsToTheMaximumAtTheTimeOfTheRead) {
    prefs->SetPlayerMaxHealth(120);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 120);
    prefs->SetPlayerCurrentHealth(35.5f);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 35.5f);
}

struct RewindCase {
    float blocks;         // StageDisplayTextUI when the level is lost
    int expectedIndex;    // the stage's level index afterwards
    int expectedFillbar;
};

class PlayerPrefRewind : public PlayerPrefManagerTest, public ::testing::WithParamInterface<RewindCase> {};

TEST_P(PlayerPrefRewind, SendsThePlayerBackToTheStartOfTheBlock) {
    const RewindCase& c = GetParam();
    prefs->SetStageDisplayTextUI(c.blocks);
    prefs->SetStage("Forest", 9);
    prefs->SetFillbarValue(4);
    prefs->SetPlayerMaxHealth(150);
    prefs->SetPlayerCurrentHealth(20);
    prefs->ResetLevelData();
    EXPECT_EQ(prefs->GetStage("Forest"), c.expectedIndex);
    EXPECT_EQ(prefs->GetFillbarValue(), c.expectedFillbar);
    EXPECT_EQ(prefs->GetPlayerMaxHealth(), 100);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 100);
    EXPECT_TRUE(qf::PlatformLog::Contains("KeysDeleted"));
}

INSTANTIATE_TEST_SUITE_P(, PlayerPrefRewind,
                         ::testing::Values(RewindCase{0, 2, 2}, RewindCase{1, 6, 0}, RewindCase{2, 12, 0},
                                           RewindCase{3, 18, 0}, RewindCase{7, 2, 0}));

TEST_F(PlayerPrefManagerTest, StagesKeepIndependentLevelIndexes) {
    prefs->SetStage("Forest", 3);
    prefs->SetStage("Desert", 1);
    EXPECT_EQ(prefs->GetStage("Forest"), 3);
    EXPECT_EQ(prefs->GetStage("Desert"), 1);
    EXPECT_TRUE(Store().HasKey("ForestCurrentLevel"));
}

TEST_F(PlayerPrefManagerTest, AbilityFlagAndStatShareOneKeyAndBothLast) {
    prefs->SetAttackRange(18.5f);
    prefs->SetAbility("AttackRange", 1);
    EXPECT_EQ(prefs->GetAbility("AttackRange"), 1);
    EXPECT_FLOAT_EQ(prefs->GetAttackRange(), 18.5f) << "the won ability leaves the range as it was";
    prefs->SetAttackSpeed(1.2f);
    prefs->SetAbility("AttackSpeed", 1);
    prefs->SetAttackSpeed(1.4f);
    EXPECT_EQ(prefs->GetAbility("AttackSpeed"), 1) << "a raised stat keeps the ability";
    EXPECT_FLOAT_EQ(prefs->GetAttackSpeed(), 1.4f);
    prefs->SetAbility("BouncyArrow", 1);
    EXPECT_EQ(prefs->GetAbility("BouncyArrow"), 1);
    EXPECT_EQ(prefs->GetAbility("FreezingArrow"), 0);
}

TEST_F(PlayerPrefManagerTest, ValuesOutliveTheComponentAndAreReadFreshEachTime) {
    prefs->SetTotalCoins(8);
    Store().SetInt("TotalCoins", 9);  // written behind the component's back
    EXPECT_EQ(prefs->GetTotalCoins(), 9);
    qf::PreferenceStore::CloseShared();
    qf::PreferenceStore::OpenShared(dir.Path());
    EXPECT_EQ(prefs->GetTotalCoins(), 9);
}

}  // namespace
}  // namespace quiverfall
