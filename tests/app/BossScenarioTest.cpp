// --script on the real executable and the game's own content: on the first stage's first boss
// level, a fire-ball thrower, a hero that stands still is hit for as long as the boss throws.
// (That every boss level is beaten by a player who steps out of the way is LevelWinTest's.)
#include <gtest/gtest.h>

#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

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
    const StageLevel boss{0, 5, "Duskmarch6"};  // the first block's boss, the fire-ball thrower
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
