// --script on the real executable over a yard with one beam caster that outlives the hero's
// arrows, beaming at a hero that stands in front of it: freezing arrows hold the caster, so it
// beams only until the first of them strikes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/app/GameRun.h"
#include "tests/support/EngineTest.h"

namespace quiverfall::app {
namespace {

class BeamCasterScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        CopyGameAssets(assets.Path());
        fs::copy(qf::testing::FixturesDir() / "melee", assets.Path(), options);
        // The melee yard with one caster in the cyclopes' place, within its range of the hero.
        const fs::path level = assets.Path() / "LevelsNew" / "MeleeYard.json";
        nlohmann::json yard = nlohmann::json::parse(std::ifstream(level));
        nlohmann::json& data = yard["components"][0]["levelsData"];
        data["numOfEnemies"] = 1;
        data["enemiesData"][0]["waveData"][0]["enemies"] = nlohmann::json::array({{
            {"enemyType", "Satyrs"},
            {"enemiesPrefab", "prefabs/Satrys"},
            {"enemiesPositions", "Platform1/Wave1/Spawn1"},
            {"health", 1000000},
            {"minAttack", 2},
            {"maxAttack", 3},
            {"attackRange", 15},
            {"followRange", 0},
        }});
        std::ofstream(level) << yard.dump(1);
    }
    // The hero owns the freezing arrow from the start.
    void OwnFreezingArrows() {
        int status = 0;
        ReadCommand("sqlite3 '" + data / "prefs.db" +
                        "' \"CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY (key, kind)) "
                        "WITHOUT ROWID; INSERT INTO prefs VALUES ('FreezingArrow', 1, 1);\"",
                    status);
        ASSERT_EQ(status, 0);
    }
    // The summary line and the log of a run of `seconds` with a hero that stands still.
    std::string Play(double seconds) {
        int status = 0;
        const std::string script = (qf::testing::FixturesDir() / "boss" / "stand-still.txt").string();
        std::string out = RunGame("--headless --level 0:0 --seed 7 --assets '" + assets.Path().string() + "' --data-dir '" +
                                      data.Path().string() + "' --script '" + script + "' --seconds " + std::to_string(seconds),
                                  status, GameOutput::StandardAndErrors);
        EXPECT_EQ(status, 0) << out;
        return out;
    }

    qf::testing::TempDir assets;
    qf::testing::TempDir data;
};

TEST_F(BeamCasterScenarioTest, FreezingArrowsHoldTheCasterSoItBeamsOnlyUntilTheFirstStrikes) {
    OwnFreezingArrows();
    const std::string log = Play(12);
    // The caster beams at every tick (0.2 s) from 0.4 s after the enemies come, and the hero's
    // first arrow leaves at 70 % of its first attack loop.
    EXPECT_GE(CountLines(log, "Beam"), 1) << log;
    EXPECT_LE(CountLines(log, "Beam"), 5) << "frozen from the first strike on: " << log;
    EXPECT_NE(log.find("1 enemies left"), std::string::npos) << log;
    EXPECT_EQ(Query(data / "prefs.db", "select value from prefs where key = 'FreezingArrow'"), "1\n");
}

TEST_F(BeamCasterScenarioTest, WithoutFreezingArrowsTheCasterBeamsAtEveryTick) {
    const std::string log = Play(12);
    EXPECT_GE(CountLines(log, "Beam"), 40) << log;
}

}  // namespace
}  // namespace quiverfall::app
