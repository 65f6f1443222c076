// Progress survives the real executable being killed at any write, a file-size limit and a
// full disk: the stores are never left between the before and the after of a game step, and a
// run on a disk that takes no more keeps what it earns.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

namespace fs = std::filesystem;

// The shipped first level, won by the script ./scripts/play.sh plays without a display.
std::string FirstLevelScript() {
    return (qf::testing::SourceDir() / "scripts" / "headless-play.txt").string();
}

std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// The progress the stage counters keep, as prefs.db holds it ("" for a key not written).
struct Progress {
    std::map<std::string, std::string> values;
    std::string operator[](const std::string& key) const {
        auto it = values.find(key);
        return it == values.end() ? "" : it->second;
    }
};

Progress ReadProgress(const fs::path& data) {
    Progress p;
    const std::string rows =
        Query((data / "prefs.db").string(),
              "SELECT key || '=' || value FROM prefs WHERE key IN ('StageReached', "
              "'DuskmarchCurrentLevel', 'AshfallCurrentLevel', 'FillbarValue', 'StageDisplayTextUI')");
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);)
        if (size_t eq = line.find('='); eq != std::string::npos) p.values[line.substr(0, eq)] = line.substr(eq + 1);
    return p;
}

// Levels cleared, as the progress bar counts them: blocks of six and the levels of this block.
int ClearedByTheBar(const Progress& p) {
    return std::atoi(p["FillbarValue"].c_str()) + 6 * static_cast<int>(std::atof(p["StageDisplayTextUI"].c_str()));
}

class DurabilityTest : public ::testing::Test {
protected:
    // A copy of the game's assets whose first stage has the first level at every index, so that
    // the run starting at its last index ends the stage with a win of the first level.
    fs::path StageOfFirstLevels(int& lastIndex) {
        CopyGameAssets(assets.Path());
        const fs::path file = assets.Path() / "config" / "stages.json";
        nlohmann::json stages = nlohmann::json::parse(std::ifstream(file));
        nlohmann::json& names = stages["stages"][0]["levelname"];
        const std::string first = names[0].get<std::string>();
        const size_t count = std::max<size_t>(names.size(), 24);
        names = nlohmann::json::array();
        for (size_t i = 0; i < count; ++i) names.push_back(first);
        std::ofstream(file, std::ios::trunc) << stages.dump(2);
        lastIndex = static_cast<int>(count) - 1;
        return assets.Path();
    }
    // The game headless on `content`, with `env` before it on the command line; output and status.
    static std::pair<std::string, int> Play(const fs::path& content, const fs::path& data, const std::string& extra,
                                            double seconds, const std::string& env) {
        int status = 0;
        std::string out = ReadCommand(env + " " + std::string(QF_GAME_BINARY) + " --headless --seed 7 --assets " +
                                          Quote(content) + " --data-dir " + Quote(data) + " --seconds " +
                                          std::to_string(seconds) + " " + extra + " 2>&1",
                                      status);
        return {out, status};
    }
    // The numbers of the traced writes to prefs.db that name one of `keys`, after the first one
    // that names `after` (the run's own start).
    static std::vector<int> WritesOf(const std::string& trace, const std::vector<std::string>& keys,
                                     const std::string& after) {
        std::vector<int> found;
        const std::regex write("prefs write ([0-9]+):(.*)");
        bool started = false;
        for (std::sregex_iterator it(trace.begin(), trace.end(), write), end; it != end; ++it) {
            const std::string names = (*it)[2];
            bool named = false;
            for (const std::string& key : keys) named = named || names.find(" " + key) != std::string::npos;
            if (named && started) found.push_back(std::stoi((*it)[1]));
            started = started || names.find(" " + after) != std::string::npos;
        }
        return found;
    }
    qf::testing::TempDir assets;
};

TEST(DurabilityRunTest, UnderAFileSizeLimitTheGamePlaysOnWithOneErrorLinePerStore) {
    qf::testing::TempDir data;
    int status = 0;
    const std::string out = ReadCommand("ulimit -f 16 && " + std::string(QF_GAME_BINARY) +
                                            " --headless --level 0:0 --seed 7 --seconds 26 --data-dir " +
                                            Quote(data.Path()) + " --script " + Quote(FirstLevelScript()) + " 2>&1",
                                        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:1"), std::string::npos)
        << "the win is kept for the run: " << out;
    EXPECT_LE(CountLines(out, "Preferences: cannot store"), 1) << out;
    EXPECT_LE(CountLines(out, "analytics: cannot write"), 1) << out;
}

// A disk that fills up during the run: a small memory file system of its own, which needs a
// user namespace (unshare); the case is skipped where the machine has none.
TEST(DurabilityRunTest, OnAFullDiskAWonLevelAndItsCoinsAreKeptForTheRun) {
    qf::testing::TempDir disk;
    int status = 0;
    ReadCommand("unshare -r -m sh -c 'mount -t tmpfs -o size=64k tmpfs " + Quote(disk.Path()) + "' 2>&1", status);
    if (status != 0)
        GTEST_SKIP()
            << "no small file system can be mounted here (unshare -r -m with tmpfs); the full disk is not tried";
    const std::string run = std::string(QF_GAME_BINARY) + " --headless --level 0:0 --seed 7 --seconds 26 --data-dir " +
                            Quote(disk.Path() / "data") + " --script " + Quote(FirstLevelScript());
    // The space left after the stores are made runs out during the level.
    const std::string out = ReadCommand(
        "unshare -r -m sh -c \"mount -t tmpfs -o size=96k tmpfs " + Quote(disk.Path()) + " && " + run + "\" 2>&1",
        status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("disk is full"), std::string::npos) << "the disk did not fill: " << out;
    EXPECT_NE(out.find("scene DuskmarchGameplay, level 0:1"), std::string::npos)
        << "the win is kept for the run: " << out;
    EXPECT_LE(CountLines(out, "Preferences: cannot store"), 1) << out;
}

// Killed just before each write to prefs.db from the win of a stage's last level on, and started
// again: the store holds the progress from before the win or from after it, never a mix, and the
// restart plays the level the store names.
TEST_F(DurabilityTest, AKillAtAnyWriteOfALevelClearAndStageChangeLeavesTheStepBeforeOrAfter) {
    int last = 0;
    const fs::path content = StageOfFirstLevels(last);
    auto play = [&](const fs::path& data, const std::string& extra, double seconds, const std::string& env) {
        return Play(content, data, extra, seconds, env);
    };
    const std::string level = "--level 0:" + std::to_string(last) + " --script " + Quote(FirstLevelScript());

    // The writes of a whole run that wins the stage's last level, traced.
    qf::testing::TempDir traced;
    auto [reference, status] = play(traced.Path(), level, 26, "QF_TEST_PREFS_KILL_AT=0");
    ASSERT_EQ(status, 0) << reference;
    ASSERT_NE(reference.find("scene DuskmarchGameplay, level 1:0"), std::string::npos) << reference;
    // The writes that hold the stage counters, after the start's own.
    const std::vector<int> clearWrites =
        WritesOf(reference,
                 {"StageReached", "DuskmarchCurrentLevel", "AshfallCurrentLevel", "FillbarValue", "StageDisplayTextUI"},
                 "DuskmarchCurrentLevel");
    ASSERT_FALSE(clearWrites.empty()) << reference;
    const Progress after = ReadProgress(traced.Path());

    int kills = 0;
    for (int at : clearWrites) {
        SCOPED_TRACE("killed before write " + std::to_string(at));
        qf::testing::TempDir data;
        auto [killed, killedStatus] = play(data.Path(), level, 26, "QF_TEST_PREFS_KILL_AT=" + std::to_string(at));
        if (killed.find("prefs write " + std::to_string(at) + ":") == std::string::npos) continue;  // not reached
        ++kills;
        const Progress p = ReadProgress(data.Path());
        const bool won = p["StageReached"] == "1";
        if (!won) {
            // Before the win: still at the stage's last level, its bar not yet counting it.
            EXPECT_TRUE(p["DuskmarchCurrentLevel"] == std::to_string(last)) << p["DuskmarchCurrentLevel"];
            EXPECT_EQ(ClearedByTheBar(p), ClearedByTheBar(after) - 1);
        } else {
            EXPECT_EQ(p["DuskmarchCurrentLevel"], after["DuskmarchCurrentLevel"]);
            EXPECT_EQ(ClearedByTheBar(p), ClearedByTheBar(after));
        }
        auto [again, againStatus] = play(data.Path(), "--scene DuskmarchGameplay", 3, "");
        EXPECT_EQ(againStatus, 0) << again;
        const std::string expected = won ? "level 1:0" : "level 0:" + std::to_string(last);
        EXPECT_NE(again.find("scene DuskmarchGameplay, " + expected), std::string::npos) << again;
    }
    EXPECT_GT(kills, 0);
}

// Killed just before each write from the hero's death on, on a boss level the hero cannot win:
// the failure rewind sends the level index back to the block's start and sets the progress bar
// to match; the store holds both from before the rewind or both from after it.
TEST_F(DurabilityTest, AKillAtAnyWriteOfAFailureRewindLeavesTheStepBeforeOrAfter) {
    CopyGameAssets(assets.Path());
    const StageLevel boss = LastLevelOfStage(assets.Path(), 0);
    ASSERT_GE(boss.index, 0);
    SetEnemyHealth(assets.Path(), boss.name, 1000000);
    const std::string level = "--level 0:" + std::to_string(boss.index) + " --script " +
                              Quote(qf::testing::FixturesDir() / "boss" / "stand-still.txt");
    qf::testing::TempDir traced;
    auto [reference, status] = Play(assets.Path(), traced.Path(), level, 60, "QF_TEST_PREFS_KILL_AT=0");
    ASSERT_EQ(status, 0) << reference;
    ASSERT_EQ(CountLines(reference, "Quiverfall: Progression Event Is: Fail:"), 1) << reference;
    const Progress after = ReadProgress(traced.Path());
    const std::vector<int> writes =
        WritesOf(reference, {"DuskmarchCurrentLevel", "FillbarValue"}, "DuskmarchCurrentLevel");
    ASSERT_FALSE(writes.empty()) << reference;

    int kills = 0;
    for (int at : writes) {
        SCOPED_TRACE("killed before write " + std::to_string(at));
        qf::testing::TempDir data;
        auto [killed, killedStatus] =
            Play(assets.Path(), data.Path(), level, 60, "QF_TEST_PREFS_KILL_AT=" + std::to_string(at));
        if (killed.find("prefs write " + std::to_string(at) + ":") == std::string::npos) continue;
        ++kills;
        const Progress p = ReadProgress(data.Path());
        const bool rewound = p["DuskmarchCurrentLevel"] != std::to_string(boss.index);
        if (rewound) {
            EXPECT_EQ(p["DuskmarchCurrentLevel"], after["DuskmarchCurrentLevel"]);
            EXPECT_EQ(p["FillbarValue"], after["FillbarValue"]);
        } else {
            EXPECT_NE(p["FillbarValue"], after["FillbarValue"]) << "the bar rewound without the level";
        }
        auto [again, againStatus] = Play(assets.Path(), data.Path(), "--scene DuskmarchGameplay", 3, "");
        EXPECT_EQ(againStatus, 0) << again;
        EXPECT_NE(again.find("scene DuskmarchGameplay, level 0:" + p["DuskmarchCurrentLevel"]), std::string::npos)
            << again;
    }
    EXPECT_GT(kills, 0);
}

}  // namespace
}  // namespace quiverfall::app
