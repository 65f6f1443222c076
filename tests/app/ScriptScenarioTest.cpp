// --script on the program itself: a strict script, a run that repeats exactly, and the hero
// walking into a fixture yard, standing and shooting down the target there.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "app/Options.h"
#include "engine/content/Content.h"
#include "game/enemies/MeleeEnemiesBase.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

// The yard's target: a melee enemy that stands where it spawns.
class StandingTarget : public MeleeEnemiesBase {
    QF_COMPONENT(StandingTarget)
public:
    void Alert() override {}
    void Patrol() override {}
    void Attack() override {}
    void Death() override {}
    qf::Routine AiCycle() override { co_return; }
    void InitEnemy() override {}
};

std::string Yard() { return (qf::testing::FixturesDir() / "yard").string(); }

// Runs the program in this process, headless, and returns its summary line.
std::string Play(const std::string& script, double seconds, int& code) {
    qf::ComponentTypes::Register<StandingTarget>();
    qf::testing::TempDir data;
    ParseResult parsed = ParseOptions({"--headless", "--assets", Yard(), "--data-dir", data.Path().string(),
                                       "--script", script, "--seconds", std::to_string(seconds), "--seed", "7"});
    EXPECT_EQ(parsed.error, "");
    ::testing::internal::CaptureStdout();
    code = Run(parsed.options);
    std::string out = ::testing::internal::GetCapturedStdout();
    qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
    return out;
}

TEST(ScriptScenarioTest, TheHeroWalksInStandsAndShootsDownTheTarget) {
    int code = 0;
    std::string out = Play(Yard() + "/walk-in-and-shoot.txt", 12, code);
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("level 0:0, 0 enemies left"), std::string::npos) << out;
}

TEST(ScriptScenarioTest, OneScriptPlayedTwiceLeavesTheHeroOnTheSameSpot) {
    int code = 0;
    const std::string script = Yard() + "/walk-in-and-shoot.txt";
    std::string first = Play(script, 5, code);
    std::string second = Play(script, 5, code);
    ASSERT_NE(first.find("hero at"), std::string::npos) << first;
    EXPECT_EQ(first.substr(first.find("hero at")), second.substr(second.find("hero at")));
    EXPECT_EQ(first.find("hero at 0.00 -3"), std::string::npos) << "the stick moved the hero: " << first;
}

TEST(ScriptScenarioTest, AScriptWithABadLineStopsTheRunBeforeItStartsNamingTheLine) {
    qf::testing::TempDir dir;
    const std::string file = dir / "bad.txt";
    std::ofstream(file) << "0.0 stick 0 1\n1.0 stik 0 0\n";
    int code = 0;
    ::testing::internal::CaptureStderr();
    std::string out = Play(file, 1, code);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(code, 0);
    EXPECT_NE(errors.find(file + ":2: "), std::string::npos) << errors;
    EXPECT_EQ(out.find("frames"), std::string::npos) << "the run started: " << out;
    Play(dir / "missing.txt", 1, code);
    EXPECT_NE(code, 0);
}

}  // namespace
}  // namespace quiverfall::app
