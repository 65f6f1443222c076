// --script on the program over a melee yard: the game's content with a one-platform level of two
// cyclopes and a Hercules laid over it (twice, so a win moves on to a second copy). A hero that
// stands wins the level; one that runs into them dies and is offered the revive.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

class MeleeScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(qf::testing::SourceDir() / "assets", assets.Path(), options);
        fs::copy(qf::testing::FixturesDir() / "melee", assets.Path(), options);
    }
    // Runs the program in this process, headless, and returns its summary line; `log` gets what it
    // wrote to the platform log.
    std::string Play(const std::string& script, double seconds) {
        HereRun run = RunHere({"--level", "0:0", "--assets", assets.Path().string(), "--script", script, "--seconds",
                               std::to_string(seconds), "--seed", "7"});
        log = run.log;
        return run.out;
    }
    std::string Script(const char* name) { return (qf::testing::FixturesDir() / "melee" / name).string(); }

    qf::testing::TempDir assets;
    std::string log;
};

TEST_F(MeleeScenarioTest, AHeroThatStandsShootsThemDownAndWinsAtTheGate) {
    std::string out = Play(Script("stand-shoot-and-leave.txt"), 26);
    EXPECT_NE(log.find("Progression Event Is: Complete:Yard:Level1"), std::string::npos) << log;
    // Through the gate and the exit: the stage's next level is being played.
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:1"), std::string::npos) << out;
}

TEST_F(MeleeScenarioTest, AHeroThatRunsIntoThemDiesAndIsOfferedTheRevive) {
    std::string out = Play(Script("walk-into-them.txt"), 20);
    EXPECT_NE(out.find("hero health 0"), std::string::npos) << out;
    EXPECT_EQ(out.find(" 0 enemies left"), std::string::npos) << out;
    EXPECT_NE(log.find("ReviveScreen"), std::string::npos);
}

}  // namespace
}  // namespace quiverfall::app
