// Every level of both stages is won headless, from a fresh data folder, at the first attempt by
// the bot (a player who stands to shoot, steps out of the way of what is thrown, cast or cracked
// at it, walks on and kicks the opened gate), with the revive declined, so a death is a loss. The
// win is what the game keeps: the stage's level index one step on (or the next stage reached)
// and the "Complete" progression event in analytics.db.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/LevelLoader.h"
#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

struct LevelCase {
    int stage = 0;
    int index = 0;
    int stageCount = 0;
    int levelCount = 0;
    std::string stageName;
    std::string level;
};

std::vector<LevelCase> ShippedLevels() {
    std::vector<LevelCase> cases;
    StagesResult stages = LoadStages(qf::testing::SourceDir() / "assets" / "config" / "stages.json");
    for (size_t s = 0; s < stages.stages.size(); ++s) {
        const LevelLoader& stage = stages.stages[s];
        for (size_t i = 0; i < stage.levelname.size(); ++i)
            cases.push_back({static_cast<int>(s), static_cast<int>(i), static_cast<int>(stages.stages.size()),
                             static_cast<int>(stage.levelname.size()), stage.stageName, stage.levelname[i]});
    }
    return cases;
}

// gtest names a case by its level in failures and skips.
void PrintTo(const LevelCase& c, std::ostream* os) {
    *os << c.level;
}

class LevelWinTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(LevelWinTest, TheBotWinsItAtTheFirstAttempt) {
    const LevelCase& c = GetParam();
    qf::testing::TempDir data;
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 7 --level " + std::to_string(c.stage) + ":" + std::to_string(c.index) +
                    " --bot-levels 1 --bot-decline-revive" + " --seconds 90 --data-dir '" + data.Path().string() + "'",
                status);
    ASSERT_EQ(status, 0) << out;
    const std::string prefs = data / "prefs.db";
    const std::string events = data / "analytics.db";
    const std::string label = c.stageName + ":Level" + std::to_string(c.index + 1);
    EXPECT_EQ(Query(events,
                    "select count(*) from events where kind = 'progression' and status = 'Complete' and "
                    "event_id = 'Complete:" +
                        label + "'"),
              "1\n")
        << out;
    const std::string stored = Query(prefs, "select value from prefs where key = '" + c.stageName + "CurrentLevel'");
    const bool lastOfStage = c.index + 1 == c.levelCount;
    if (!lastOfStage) {
        EXPECT_EQ(stored, std::to_string(c.index + 1) + "\n") << out;
    } else if (c.stage + 1 < c.stageCount) {
        EXPECT_EQ(Query(prefs, "select value from prefs where key = 'StageReached'"),
                  std::to_string(c.stage + 1) + "\n");
    } else {
        // The last stage does not advance: its index is one past its end until the next level
        // start folds it back to the first level.
        EXPECT_TRUE(stored == std::to_string(c.levelCount) + "\n" || stored == "0\n") << stored;
    }
}

// From the second block of six on, a hero that only stands where it walked in does not clear a
// level: it dies, or what it cannot reach outlives the minute.
TEST_P(LevelWinTest, FromTheSecondBlockOnStandingStillDoesNotClearIt) {
    const LevelCase& c = GetParam();
    if (c.index < 6) GTEST_SKIP() << "the first block teaches the game";
    qf::testing::TempDir data;
    const std::filesystem::path script = data / "stand.txt";
    std::ofstream(script) << "5.0 tap Reel1\n";  // ability levels: the first offer, then stand
    int status = 0;
    const std::string out =
        RunGame("--headless --seed 7 --level " + std::to_string(c.stage) + ":" + std::to_string(c.index) +
                    " --data-dir '" + data.Path().string() + "' --script '" + script.string() + "' --seconds 60",
                status);
    ASSERT_EQ(status, 0) << out;
    const bool dead = out.find("hero health 0") != std::string::npos;
    const bool cleared = out.find(" 0 enemies left") != std::string::npos;
    EXPECT_TRUE(dead || !cleared) << out;
}

INSTANTIATE_TEST_SUITE_P(ShippedStages, LevelWinTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<LevelCase>& info) { return info.param.level; });

}  // namespace
}  // namespace quiverfall::app
