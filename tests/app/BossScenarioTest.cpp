// --script on the real executable and the game's own content: the first stage's boss level, a
// fire-ball thrower that walks between waypoints and throws only while standing at one, is won
// by a script that keeps stepping aside between the volleys and then kicks the opened gate; a
// hero that stands still is hit by its fire balls for as long as it throws.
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

// The hero's health from a run's summary line, -1 without one.
float HeroHealth(const std::string& out) {
    const size_t at = out.rfind("hero health ");
    return at == std::string::npos ? -1 : std::stof(out.substr(at + 12));
}

// The fire balls that miss stay where they fell, their hit boxes off; the pool of five throws
// them again, and every throw must be able to hurt. The boss is made to outlive the hero's
// arrows, so it keeps throwing until the hero is dead.
TEST(BossScenarioTest, AStandingHeroKeepsTakingFireBallsForAsLongAsTheBossThrows) {
    qf::testing::TempDir dir;
    const std::filesystem::path assets = dir.Path() / "assets";
    CopyGameAssets(assets);
    const StageLevel boss = LastLevelOfStage(assets, 0);
    ASSERT_GE(boss.index, 0);
    SetEnemyHealth(assets, boss.name, 1000000);
    const std::string script = (qf::testing::FixturesDir() / "boss" / "stand-still.txt").string();
    auto play = [&](int seconds, const qf::testing::TempDir& data, GameOutput output, int& status) {
        return RunGame("--headless --level 0:" + std::to_string(boss.index) + " --seed 7 --assets '" + assets.string() +
                           "' --data-dir '" + data.Path().string() + "' --script '" + script + "' --seconds " +
                           std::to_string(seconds),
                       status, output);
    };
    // Later and later moments of the same run (a seed repeats it exactly): the health keeps falling.
    float before = 101;
    for (int seconds : {10, 18, 22}) {
        SCOPED_TRACE(seconds);
        qf::testing::TempDir data;
        int status = 0;
        const std::string out = play(seconds, data, GameOutput::Standard, status);
        ASSERT_EQ(status, 0) << out;
        const float health = HeroHealth(out);
        EXPECT_LT(health, before) << out;
        EXPECT_GT(health, 0) << out;
        before = health;
    }
    // Until it is dead: the revive is offered, not taken, and the level is lost.
    qf::testing::TempDir data;
    int status = 0;
    const std::string log = play(60, data, GameOutput::StandardAndErrors, status);
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(HeroHealth(log), 0) << log;
    EXPECT_GE(CountLines(log, "Haptics: medium pulse"), 5) << "one pulse per hit: " << log;
    EXPECT_EQ(CountLines(log, "Quiverfall: Progression Event Is: Fail:"), 1) << log;
    const std::string events = data / "analytics.db";
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'Gameplay:Revive:DisplayPanel'"), "1\n");
    EXPECT_EQ(Query(events, "select count(*) from events where kind = 'progression' and status = 'Fail'"), "1\n");
}

}  // namespace
}  // namespace quiverfall::app
