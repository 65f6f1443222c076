// --script on the program over the game's own first level, as it is or with its goblins swapped
// for cyclopes that come at the hero: what a player does there in the first minute; and the way
// out of a two-gate level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

namespace fs = std::filesystem;

void Replace(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

class FirstLevelScenarioTest : public ::testing::Test {
protected:
    // The level's goblins keep their distance; cyclopes come at the hero from both sides.
    void SwapGoblinsForCyclopes() {
        assets.emplace();
        fs::copy(qf::testing::SourceDir() / "assets", assets->Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const fs::path level = assets->Path() / "LevelsNew" / "Duskmarch1.json";
        std::stringstream read;
        read << std::ifstream(level).rdbuf();
        std::string text = read.str();
        Replace(text, "prefabs/Goblin", "prefabs/Cyclops");
        Replace(text, "\"enemyType\": \"Goblin\"", "\"enemyType\": \"Cyclops\"");
        // A cyclops keeps its template's health; the content check refuses one written in the level.
        Replace(text, "\",\n                    \"health\": 40", "\"");
        std::ofstream(level, std::ios::trunc) << text;
    }
    // Runs the program in this process, headless, and returns its summary line.
    std::string Play(const std::string& script, double seconds, const std::string& level = "0:0") {
        std::vector<std::string> args = {"--level", level, "--script", script, "--seconds", std::to_string(seconds),
                                         "--seed",  "7"};
        if (assets) args.insert(args.end(), {"--assets", assets->Path().string()});
        return RunHere(args).out;
    }
    std::string Script(const char* name) { return (qf::testing::FixturesDir() / "firstlevel" / name).string(); }

    std::optional<qf::testing::TempDir> assets;
};

// The yard is narrower than the hero's old wall probe was long: aiming sideways at an enemy in
// front of a side wall, it took the wall for something it faced and never shot.
TEST_F(FirstLevelScenarioTest, AHeroSteppedIntoTheMiddleShootsTheEnemiesBesideItDown) {
    SwapGoblinsForCyclopes();
    std::string out = Play(Script("step-in-and-stand.txt"), 16);
    EXPECT_NE(out.find(" 0 enemies left"), std::string::npos) << out;
    EXPECT_EQ(out.find("hero health 0"), std::string::npos) << out;
}

// The blocker that keeps arrows in the yard goes only when the level is cleared, which the kick
// at the gate does: it stands behind the gate, where it once stood in front and kept the hero
// from ever reaching it.
TEST_F(FirstLevelScenarioTest, AHeroThatStandsWinsAtTheGateAndPlaysTheNextLevel) {
    SwapGoblinsForCyclopes();
    std::string out = Play(Script("stand-and-leave.txt"), 26);
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:1"), std::string::npos) << out;
}

// The level as it ships, played by the script ./scripts/play.sh plays without a display: the
// goblins throw from the platform, the hero shoots them from where it walked in, and the walk up
// the path wins.
TEST_F(FirstLevelScenarioTest, TheShippedFirstLevelIsWonByStandingAndWalkingToTheGate) {
    std::string out = Play((qf::testing::SourceDir() / "scripts" / "headless-play.txt").string(), 26);
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:1"), std::string::npos) << out;
}

// The walls beside and between the gates are solid: a kick at a gate's inner edge still walks
// the hero past the middle wall into the exit, and the next level plays.
TEST_F(FirstLevelScenarioTest, OnATwoGateLevelAKickAtAGatesInnerEdgeStillWalksIntoTheExit) {
    std::string out = Play(Script("power-then-up-the-middle.txt"), 56, "0:3");
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:4"), std::string::npos) << out;
}

}  // namespace
}  // namespace quiverfall::app
