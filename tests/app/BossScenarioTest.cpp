// --script on the real executable and the game's own content: the first stage's boss level, a
// fire-ball thrower that walks between waypoints and throws only while standing at one, is won
// by a script that keeps stepping aside between the volleys and then kicks the opened gate.
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

std::string Play(const std::string& script, int seconds, int& status) {
    qf::testing::TempDir data;
    return RunGame("--headless --level 0:4 --seed 7 --data-dir '" + data.Path().string() + "' --script '" + script +
                       "' --seconds " + std::to_string(seconds),
                   status);
}

TEST(BossScenarioTest, TheFirstStagesBossIsBeatenByAHeroThatKeepsMovingBetweenVolleys) {
    const std::string script = (qf::testing::FixturesDir() / "boss" / "dodge-the-volleys.txt").string();
    int status = 0;
    std::string out = Play(script, 31, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("level 0:4, 0 enemies left"), std::string::npos) << "the boss is down: " << out;
    EXPECT_EQ(out.find("hero health 0"), std::string::npos) << out;
    // The gate kicked, the win stored: the next stage's first level is playing.
    out = Play(script, 45, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("level 1:0"), std::string::npos) << out;
}

}  // namespace
}  // namespace quiverfall::app
