// The progress store: defaults of a fresh installation, the failure rewind and key independence.
#include <gtest/gtest.h>

#include <functional>

#include "engine/platform/PreferenceStore.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/AllPlayerAbilities.h"
#include "tests/support/EngineTest.h"

namespace quiverfall {
namespace {

// Exercises the saved progress values against a real preference store in a temporary directory,
// with a hand-filled game manager supplying the stage names. Values go in through the component
// and come out of the store, or the other way round, so defaults, key texts and rewind results are
// all seen from outside. The store must be open before the component is used. The engine is held
// in its build phase, so start-up code runs only when a test ends the build, steps frames or calls
// it directly.
class PlayerPrefManagerTest : public qf::testing::EngineTest {
protected:
    void SetUp() override {
        qf::PreferenceStore::OpenShared(dir.Path());
        // Built but not yet created, so the game manager does not select a level here.
        engine->BeginBuild();
        gm = Make("GameManager")->AddComponent<GameManager>();
        // Stage 0 is Forest and stage 1 is Desert; 2 and above name no stage. Tests that leave
        // StageReached at its default of 0 therefore work on Forest. Forest has two levels, yet
        // larger indexes such as 9 or 18 are stored for it, because the stored index is not
        // limited to the length of this list.
        gm->levelLoader = {{"Forest", {"F1", "F2"}}, {"Desert", {"D1"}}};
        GameManager::instance = gm;
        prefs = Make("Prefs")->AddComponent<PlayerPrefManager>();
    }
    void TearDown() override {
        // The process-wide handle is emptied while its object still exists, and the store closes
        // last, so code that runs as the objects are destroyed still finds it open.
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
    // Current health has no fixed default: with nothing stored it follows the maximum, which
    // itself defaults to 100.
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 100);
    EXPECT_FLOAT_EQ(prefs->GetAttackRange(), 15);
    EXPECT_FLOAT_EQ(prefs->GetAttackSpeed(), 1);
    EXPECT_FLOAT_EQ(prefs->GetAttackDamage(), 10);
    EXPECT_EQ(prefs->GetEffectsVolume(), 1);
    EXPECT_EQ(prefs->GetFirstStage(), 0);
}

// Two separate moments are checked. Ending the build puts StageReached from 1 back to 0, and only
// the next frame performs the first run, which sets FirstStage to 1 and takes Forest's index from
// 4 to 0.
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
    // Nothing is stored for current health yet, so the read gives the new maximum of 120 and not
    // the fresh value of 100. Once 35.5 is written, the stored value wins.
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 120);
    prefs->SetPlayerCurrentHealth(35.5f);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 35.5f);
}

struct RewindCase {
    float blocks;       // StageDisplayTextUI when the level is lost
    int expectedIndex;  // the stage's level index afterwards
    int expectedFillbar;
};

// Each row of the value list below runs as its own test with a new fixture, so no row sees the
// store another row has written.
class PlayerPrefRewind : public PlayerPrefManagerTest, public ::testing::WithParamInterface<RewindCase> {};

TEST_P(PlayerPrefRewind, SendsThePlayerBackToTheStartOfTheBlock) {
    const RewindCase& c = GetParam();
    prefs->SetStageDisplayTextUI(c.blocks);
    // The starting values differ from every expected result: 9 and 4 appear in no row, and 150 and
    // 20 are not 100. A rewind that left one of them untouched would fail.
    prefs->SetStage("Forest", 9);
    prefs->SetFillbarValue(4);
    prefs->SetPlayerMaxHealth(150);
    prefs->SetPlayerCurrentHealth(20);
    prefs->ResetLevelData();
    EXPECT_EQ(prefs->GetStage("Forest"), c.expectedIndex);
    EXPECT_EQ(prefs->GetFillbarValue(), c.expectedFillbar);
    // Both health values read 100 as on a fresh installation; the raised maximum of 150 does not
    // survive a lost level.
    EXPECT_EQ(prefs->GetPlayerMaxHealth(), 100);
    EXPECT_FLOAT_EQ(prefs->GetPlayerCurrentHealth(), 100);
    EXPECT_TRUE(qf::PlatformLog::Contains("KeysDeleted"));
}

// The block number selects the index to return to: 0 gives 2, 1 gives 6, 2 gives 12 and 3 gives
// 18. The value 7 lies outside these and falls back to index 2, but with a fill bar of 0, where
// block 0 gets 2.
INSTANTIATE_TEST_SUITE_P(, PlayerPrefRewind,
                         ::testing::Values(RewindCase{0, 2, 2}, RewindCase{1, 6, 0}, RewindCase{2, 12, 0},
                                           RewindCase{3, 18, 0}, RewindCase{7, 2, 0}));

// The plus sign before each lambda turns it into a plain function pointer. Without it the two
// lambdas would have different types and could not share one braced list.
TEST_F(PlayerPrefManagerTest, WithoutAStageNameTheRewindAndTheFirstRunLeaveTheLevelsStartedAlone) {
    // No stage to name: a stage reached beyond the list, or no stages at all.
    for (auto setUp : {+[](GameManager&, PlayerPrefManager&p) { p.SetStageReached(5); },
                       +[](GameManager&g, PlayerPrefManager&) { g.levelLoader.clear(); }}) {
        // The first case leaves StageReached at 5 and FirstStage at 1. Emptying the store makes
        // the second case a first run again, and the stage list is refilled so both start alike.
        Store().DeleteAll();
        gm->levelLoader = {{"Forest", {"F1", "F2"}}, {"Desert", {"D1"}}};
        setUp(*gm, *prefs);
        // A stage's key is its name followed by CurrentLevel, so a missing name would produce the
        // bare key CurrentLevel, which counts the levels started. The 7 shows that neither the
        // rewind nor the first run writes there.
        prefs->SetCurrentLevel(7);  // levels started on this installation
        prefs->ResetLevelData();
        prefs->Start();  // a first run (FirstStage is 0)
        EXPECT_EQ(prefs->GetCurrentLevel(), 7);
        EXPECT_EQ(prefs->GetFillbarValue(), 2) << "the rest of the rewind still runs";
        EXPECT_EQ(prefs->GetFirstStage(), 1);
    }
}

// Every key the game stores, by its literal text: a value written under the literal is what the
// property reads, and what the property writes lands under the literal (a misspelled key would
// read its default and write elsewhere).
TEST_F(PlayerPrefManagerTest, EveryStoredKeyHasItsExactText) {
    using P = PlayerPrefManager;
    struct IntKey {
        const char* key;
        std::function<int(P&)> read;
        // std::function accepts member function pointers as well as lambdas, so ordinary
        // properties and the stage index, which needs a name argument, fit in one table.
        std::function<void(P&, int)> write;  // null: the game never writes it
    };
    const IntKey ints[] = {
        {"StageReached", &P::GetStageReached, &P::SetStageReached},
        {"ForestCurrentLevel", [](P& p) { return p.GetStage("Forest"); }, [](P& p, int v) { p.SetStage("Forest", v); }},
        {"CurrentLevel", &P::GetCurrentLevel, &P::SetCurrentLevel},
        {"FillbarValue", &P::GetFillbarValue, &P::SetFillbarValue},
        {"TotalCoins", &P::GetTotalCoins, &P::SetTotalCoins},
        {"FirstStage", &P::GetFirstStage, &P::SetFirstStage},
        {"FirstPlay", &P::GetFirstPlay, &P::SetFirstPlay},
        {"CanPlay", &P::GetCanPlay, &P::SetCanPlay},
        {"PlayerMaxHealth", &P::GetPlayerMaxHealth, &P::SetPlayerMaxHealth},
        {"EffectsVolume", &P::GetEffectsVolume, nullptr},
    };
    for (const IntKey& k : ints) {
        SCOPED_TRACE(k.key);
        // First the store writes 41 and the property reads it, then the property writes 42 and the
        // store reads it. The second number differs so that a write that did nothing is noticed.
        Store().SetInt(k.key, 41);
        EXPECT_EQ(k.read(*prefs), 41);
        // An empty std::function tests as false, so a key without a writer is checked for reading
        // only.
        if (!k.write) continue;
        k.write(*prefs, 42);
        EXPECT_EQ(Store().GetInt(k.key), 42);
    }
    struct FloatKey {
        const char* key;
        std::function<float(P&)> read;
        std::function<void(P&, float)> write;
    };
    const FloatKey floats[] = {
        {"StageDisplayTextUI", &P::GetStageDisplayTextUI, &P::SetStageDisplayTextUI},
        {"CurrentHealth", &P::GetPlayerCurrentHealth, &P::SetPlayerCurrentHealth},
        {"AttackRange", &P::GetAttackRange, &P::SetAttackRange},
        {"AttackSpeed", &P::GetAttackSpeed, &P::SetAttackSpeed},
        {"AttackDamage", &P::GetAttackDamage, nullptr},
    };
    for (const FloatKey& k : floats) {
        SCOPED_TRACE(k.key);
        Store().SetFloat(k.key, 41.5f);
        // Exact comparison works here because 41.5 and 42.5 have exact binary float
        // representations.
        EXPECT_EQ(k.read(*prefs), 41.5f);
        if (!k.write) continue;
        k.write(*prefs, 42.5f);
        EXPECT_EQ(Store().GetFloat(k.key), 42.5f);
    }
    // The ability flags, under the names of the abilities.
    const char* abilities[] = {
        "BouncyArrow", "FireCircle", "singleArrow", "multipleForwardArrow", "MultipleLeftRightArrow",
        "AttackRange", "Heal",       "SwordCircle", "FreezingArrow",        "AttackSpeed"};
    // The cast fixes the order of the enumeration as well as the names: value 0 must be
    // BouncyArrow, 5 AttackRange and 9 AttackSpeed. Reordering the enumerators makes this loop
    // fail.
    for (int a = 0; a < 10; ++a) {
        SCOPED_TRACE(abilities[a]);
        EXPECT_EQ(AbilityName(static_cast<AllPlayerAbilities>(a)), abilities[a]);
        prefs->SetAbility(AbilityName(static_cast<AllPlayerAbilities>(a)), 1);
        EXPECT_EQ(Store().GetInt(abilities[a]), 1);
    }
    EXPECT_STREQ(LevelManager::ReverseEffectKey, "ReverseEffect");
}

TEST_F(PlayerPrefManagerTest, StagesKeepIndependentLevelIndexes) {
    prefs->SetStage("Forest", 3);
    // Desert is written before Forest is read back, so a key shared by both stages would show 1
    // where 3 is expected.
    prefs->SetStage("Desert", 1);
    EXPECT_EQ(prefs->GetStage("Forest"), 3);
    EXPECT_EQ(prefs->GetStage("Desert"), 1);
    EXPECT_TRUE(Store().HasKey("ForestCurrentLevel"));
}

// The flag is stored as an integer and the stat as a float under the same text, and neither may
// replace the other. Range is written before its flag; speed is written both before and after, so
// both orders are covered.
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
    // The answer is 9 and not 8, so the component keeps no copy of what it wrote.
    EXPECT_EQ(prefs->GetTotalCoins(), 9);
    // Closing and reopening on the same directory shows that the value reached the disk, and that
    // the same component goes on working with the reopened store.
    qf::PreferenceStore::CloseShared();
    qf::PreferenceStore::OpenShared(dir.Path());
    EXPECT_EQ(prefs->GetTotalCoins(), 9);
}

}  // namespace
}  // namespace quiverfall
