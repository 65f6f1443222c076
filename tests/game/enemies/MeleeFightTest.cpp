// A melee fight on the game's own content: a one-platform yard with two cyclopes and a Hercules
// against the hero. Standing, the hero shoots them down and the opened gate wins the level;
// running into them, the hero dies and the revive offer opens two seconds later.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/all/EngineTypes.h"
#include "engine/navigation/Navigation.h"
#include "engine/ui/Input.h"
#include "game/player/PlayerHealthEffects.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class MeleeFightTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterEngineTypes();
        // The game's assets with the yard laid over them.
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(qf::testing::SourceDir() / "assets", assets.Path(), options);
        fs::copy(qf::testing::FixturesDir() / "melee", assets.Path(), options);
        qf::Resources::SetAssetsRoot(assets.Path());
        BuildLevel("MeleeYard");
        // A scene built by hand is not activated by a load, which is what bakes its ground.
        ASSERT_TRUE(qf::NavMesh::Bake());
    }
    PlayerHealthEffects* Health() { return PlayerHealthEffects::Instance.Get(); }
    int EnemiesLeft() { return Level().levelsData.numOfEnemies; }

    qf::testing::TempDir assets;
};

TEST_F(MeleeFightTest, AStandingHeroShootsThemDownAndTheOpenedGateWinsTheLevel) {
    ASSERT_TRUE(engine->StepUntil([&] { return EnemiesLeft() == 0; }, 30)) << EnemiesLeft() << " left";
    ASSERT_TRUE(Health());
    EXPECT_FALSE(Health()->isDead);
    EXPECT_LT(Health()->playerHealth->Value(), 100) << "they reached the hero and struck";
    // Their coins (three from each cyclops, two from Hercules) are collected as the platform empties.
    EXPECT_TRUE(engine->StepUntil([&] { return Prefs().GetTotalCoins() == 8; }, 3)) << Prefs().GetTotalCoins();
    qf::Input::Get().QueueStick({0, 1});
    EXPECT_TRUE(engine->StepUntil([&] { return Prefs().GetStage("Solo") == 1; }, 10)) << "the win is stored";
}

TEST_F(MeleeFightTest, RunningIntoThemKillsTheHeroAndTheReviveOfferOpensTwoSecondsLater) {
    Seconds(2.5f);
    qf::Input::Get().QueueStick({0, 1});
    ASSERT_TRUE(engine->StepUntil([&] { return Health() && Health()->isDead; }, 40));
    EXPECT_FLOAT_EQ(Health()->playerHealth->Value(), 0);
    EXPECT_GT(EnemiesLeft(), 0);
    qf::GameObject* revive = GameManager::instance->revivePanel.Get();
    ASSERT_TRUE(revive);
    Seconds(1.9f);
    EXPECT_FALSE(revive->ActiveSelf());
    Seconds(0.2f);
    EXPECT_TRUE(revive->ActiveSelf());
}

}  // namespace
}  // namespace quiverfall::testing
