// --script on the real executable: the hero walks into a fixture yard, stands and shoots down
// the target there; one script played twice leaves the hero on the same spot; a bad line stops
// the run before it starts, naming the line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

std::string Yard() {
    return (qf::testing::FixturesDir() / "yard").string();
}

// Runs the executable headless in the yard's level (not at the splash); returns standard output, or standard error too.
std::string Play(const std::string& script, int seconds, int& status, bool withErrors = false) {
    qf::testing::TempDir data;
    return RunGame("--headless --scene DuskmarchGameplay --seed 7 --assets '" + Yard() + "' --data-dir '" +
                       data.Path().string() + "' --script '" + script + "' --seconds " + std::to_string(seconds),
                   status, withErrors ? GameOutput::StandardAndErrors : GameOutput::Standard);
}

std::string HeroSpot(const std::string& summary) {
    size_t at = summary.find("hero at");
    return at == std::string::npos ? "" : summary.substr(at, summary.find_first_of(",\n", at) - at);
}

TEST(ScriptScenarioTest, TheHeroWalksInStandsAndShootsDownTheTarget) {
    int status = 0;
    std::string out = Play(Yard() + "/walk-in-and-shoot.txt", 12, status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("level 0:0, 0 enemies left"), std::string::npos) << out;
}

TEST(ScriptScenarioTest, OneScriptPlayedTwiceLeavesTheHeroOnTheSameSpot) {
    int status = 0;
    const std::string script = Yard() + "/walk-in-and-shoot.txt";
    const std::string first = HeroSpot(Play(script, 5, status));
    const std::string second = HeroSpot(Play(script, 5, status));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(first, "hero at 0.00 -3.00") << "the stick did not move the hero";
}

TEST(ScriptScenarioTest, AScriptWithABadLineStopsTheRunBeforeItStartsNamingTheLine) {
    qf::testing::TempDir dir;
    const std::string file = dir / "bad.txt";
    std::ofstream(file) << "0.0 stick 0 1\n1.0 stik 0 0\n";
    int status = 0;
    std::string out = Play(file, 1, status, true);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find(file + ":2: "), std::string::npos) << out;
    EXPECT_EQ(out.find("frames"), std::string::npos) << "the run started: " << out;
    out = Play(dir / "missing.txt", 1, status, true);
    EXPECT_NE(status, 0);
    EXPECT_NE(out.find("missing.txt"), std::string::npos) << out;
}

}  // namespace
}  // namespace quiverfall::app
