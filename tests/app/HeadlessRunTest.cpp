// The real executable, run headless: its summary line (in a window too), its help, and what a
// level leaves in the data folder (read back with the sqlite3 command line).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

TEST(HeadlessRunTest, PrintsOneSummaryLineWithFramesAndPhysicsSteps) {
    int status = 0;
    std::string out = RunGame("--headless --frames 120", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("120 frames, 100 physics steps"), std::string::npos) << out;
}

// A window run told when to stop ends with the same line (SDL's off-screen driver stands in for
// a display). The window loads the system's OpenGL driver, whose allocations live as long as the
// process, so a sanitizer build of the game is not asked to check them for leaks here.
TEST(HeadlessRunTest, AWindowRunWithAFrameLimitPrintsTheSummaryLineToo) {
    qf::testing::TempDir data;
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string before = sanitizer ? sanitizer : "";
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ASAN_OPTIONS", (before.empty() ? std::string("detect_leaks=0") : before + ":detect_leaks=0").c_str(), 1);
    int status = 0;
    std::string out = RunGame("--frames 10 --level 0:0 --data-dir '" + data.Path().string() + "'", status);
    unsetenv("SDL_VIDEODRIVER");
    if (sanitizer)
        setenv("ASAN_OPTIONS", before.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("quiverfall: 10 frames, "), std::string::npos) << out;
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:0"), std::string::npos) << out;
}

// The ads of a seeded headless run repeat exactly; a broken ad SDK file is one error naming it,
// and the level plays on without ads.
TEST(HeadlessRunTest, AdsRepeatExactlyWithASeedAndABrokenAdFileOnlyTurnsThemOff) {
    qf::testing::TempDir first, second, third;
    int status = 0;
    const std::string args = "--headless --level 0:0 --seconds 20 --seed 4 --data-dir ";
    std::string a = RunGame(args + first.Path().string(), status, GameOutput::ErrorsOnly);
    ASSERT_EQ(status, 0);
    std::string b = RunGame(args + second.Path().string(), status, GameOutput::ErrorsOnly);
    auto adLines = [](const std::string& log) {
        std::string lines;
        size_t at = 0;
        while ((at = log.find("ZQ >> ", at)) != std::string::npos) {
            size_t end = log.find('\n', at);
            lines += log.substr(at, end - at) + "\n";
            at = end;
        }
        return lines;
    };
    EXPECT_NE(adLines(a).find("ZQ >> Admob:rad:LoadRequest"), std::string::npos) << a;
    EXPECT_EQ(adLines(a), adLines(b));

    const std::string broken = third / "ad_sdk.json";
    std::ofstream(broken) << "{ \"formats\": { \"rewarded\": { \"fill\": \"most\" } } }";
    std::string err =
        RunGame(args + third.Path().string() + " --ad-settings " + broken, status, GameOutput::ErrorsOnly);
    EXPECT_EQ(status, 0);
    EXPECT_NE(err.find("ads: SDK settings " + broken + ": formats.rewarded.fill"), std::string::npos) << err;
    EXPECT_EQ(adLines(err).find("ZQ >> Admob:init"), std::string::npos);
    std::string out = RunGame(args + third.Path().string() + " --ad-settings " + broken, status);
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:0"), std::string::npos) << out;
}

TEST(HeadlessRunTest, FirstLevelLeavesItsProgressAndOneStartEventInTheDataFolder) {
    qf::testing::TempDir data;
    int status = 0;
    std::string out = RunGame("--headless --level 0:0 --seconds 10 --data-dir " + data.Path().string(), status);
    ASSERT_EQ(status, 0);
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:0"), std::string::npos) << out;
    const std::string prefs = data / "prefs.db";
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'FirstStage'"), "1\n");
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'CurrentLevel'"), "1\n");
    EXPECT_EQ(Query(data / "analytics.db", "select event_id from events where event_id like 'Level:Started:%'"),
              "Level:Started:Duskmarch:Level1\n");
}

TEST(HeadlessRunTest, HelpListsTheOptionsAndBadOptionsFail) {
    int status = 0;
    EXPECT_NE(RunGame("--help", status).find("--validate-content"), std::string::npos);
    EXPECT_EQ(status, 0);
    RunGame("--frames", status);
    EXPECT_NE(status, 0);
}

TEST(HeadlessRunTest, BadScreenSizeOrSafeAreaIsOneLineAndExitCodeTwo) {
    for (const char* args : {"--size 0x0", "--size 1080by2400", "--size 1080x90000", "--safe-area 10,10",
                             "--size 720x1600 --safe-area 1600,0,0,0"}) {
        int status = 0;
        std::string err = RunGame(std::string("--headless --frames 1 ") + args, status, GameOutput::ErrorsOnly);
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << args << ": " << err;
    }
}

TEST(HeadlessRunTest, ALevelOrSceneThatDoesNotExistIsOneLineAndExitCodeTwo) {
    struct Case {
        const char* args;
        const char* names;  // what the line names
    } cases[] = {
        {"--level 9:0", "--level 9:0"},
        {"--level 0:99", "--level 0:99"},
        {"--level -1:0", "\"-1:0\""},
        {"--scene Nowhere", "\"Nowhere\""},
    };
    for (const Case& c : cases) {
        qf::testing::TempDir data;
        int status = 0;
        std::string err =
            RunGame(std::string("--headless --frames 1 --data-dir ") + data.Path().string() + " " + c.args, status,
                    GameOutput::ErrorsOnly);
        ASSERT_TRUE(WIFEXITED(status)) << c.args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.args;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << ": " << err;
        EXPECT_NE(err.find(c.names), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(data / "prefs.db")) << "the run did not start";
    }
}

TEST(HeadlessRunTest, DeviceSettingsBadInsetIsNamedAndIgnored) {
    qf::testing::TempDir data;
    const std::filesystem::path file = data / "phone.json";
    std::ofstream(file) << R"({"safeAreaTop": -5, "safeAreaBottom": 5000, "safeAreaLeft": 12})";
    int status = 0;
    std::string err = RunGame("--headless --frames 2 --size 1080x2400 --data-dir " + data.Path().string() +
                                  " --device-settings " + file.string(),
                              status, GameOutput::ErrorsOnly);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(err.find("/safeAreaTop: must not be negative"), std::string::npos) << err;
    EXPECT_NE(err.find("/safeAreaBottom: 5000 covers the whole"), std::string::npos) << err;
    EXPECT_EQ(err.find("safeAreaLeft"), std::string::npos) << err;  // a good inset is taken quietly
}

// The fourth level offers abilities: a scripted tap on the middle reel once the reels have
// settled takes the fire ring, reported with the stage and level; the enemies come a second later.
TEST(HeadlessRunTest, AScriptedTapOnTheMiddleReelTakesItsAbilityAndTheEnemiesComeASecondLater) {
    qf::testing::TempDir data;
    const std::filesystem::path script = data / "tap.txt";
    std::ofstream(script) << "5.0 tap \"Reel1\"\n";
    int status = 0;
    RunGame("--headless --level 0:3 --seed 7 --seconds 7 --script " + script.string() + " --data-dir " +
                data.Path().string(),
            status);
    ASSERT_EQ(status, 0);
    const std::string events = data / "analytics.db";
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'PlayerAbility:FireCircle:Pressed'"), "1\n");
    EXPECT_EQ(Query(events, "select count(*) from events where event_id = 'LevelAbility:FireCircle:Duskmarch:Level4'"),
              "1\n");
    EXPECT_EQ(Query(events,
                    "select round((select time from events where event_id = 'Start:Duskmarch:Level4') - "
                    "(select time from events where event_id = 'PlayerAbility:FireCircle:Pressed'), 1)"),
              "1.0\n");
    const std::string prefs = data / "prefs.db";
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'FireCircle'"), "1\n");
    EXPECT_EQ(Query(prefs, "select value from prefs where key = 'SwordCircle'"), "0\n");
}

}  // namespace
}  // namespace quiverfall::app
