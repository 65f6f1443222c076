// An ability level played headless from its start: the panel opens, a scripted tap on the middle
// reel takes its ability, the enemies come a second later, and the next level starts with it.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/ui/Input.h"
#include "tests/game/player/AbilityHarness.h"

namespace quiverfall::testing {
namespace {

class AbilityScenarioTest : public AbilityTest {};

TEST_F(AbilityScenarioTest, TheMiddleReelsAbilityStaysForTheNextLevel) {
    qf::Random::Seed(7);
    Play(3);  // the fourth level offers speed, fire ring and bouncy arrows
    qf::InputScriptResult script = qf::ParseInputScript("5.0 tap \"Reel1\"\n", "tap");
    ASSERT_TRUE(script.Ok());
    qf::Input::Get().PlayScript(script.script);
    engine->StepUntil([&] { return Store().GetInt("FireCircle") == 1; }, 6);
    EXPECT_NEAR(qf::Time::UnscaledTime(), 5.0f + 2.0f / 60, 0.05f);
    EXPECT_FALSE(Abilities().abilityCanvas->ActiveSelf());
    EXPECT_EQ(Rings(), std::vector<std::string>{"FireCircle"});
    EXPECT_EQ(DesignEvents("LevelAbility:FireCircle:Duskmarch:Level4"), 1u);
    Seconds(0.95f);
    EXPECT_FALSE(Hud().hudPannel->ActiveSelf());
    Seconds(0.1f);
    EXPECT_TRUE(Hud().hudPannel->ActiveSelf());  // the enemies have come
    EXPECT_GT(Level().levelsData.numOfEnemies, 0);

    Prefs().SetStage("Duskmarch", 0);  // as if the level had been won and the stage wrapped
    PlayNext();
    EXPECT_EQ(GameManager::instance->level->name, "Duskmarch1");
    EXPECT_EQ(Rings(), std::vector<std::string>{"FireCircle"});
}

}  // namespace
}  // namespace quiverfall::testing
