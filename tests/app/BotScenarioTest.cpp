// The bot plays the real game headless: from the first scene of a fresh data folder through the
// menu into the first level, which it wins, and one level straight from --level.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

TEST(BotScenarioTest, FromTheFirstSceneTheBotTapsPlayAndWinsTheFirstLevel) {
    qf::testing::TempDir data;
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 5 --bot-levels 1 --data-dir '" + data.Path().string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: stage 0 level 0 won in "), std::string::npos) << out;
    EXPECT_EQ(Query(data / "prefs.db", "select value from prefs where key = 'DuskmarchCurrentLevel'"),
              "1\n");
}

TEST(BotScenarioTest, TheBotPlaysALevelJumpedToAndTheRunEndsWithIt) {
    qf::testing::TempDir data;
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 5 --level 1:0 --bot-levels 1 --data-dir '" + data.Path().string() + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("bot: stage 1 level 0 won in "), std::string::npos) << out;
    EXPECT_NE(out.find(", revives 0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quiverfall::app
