// --script on the real executable over a yard with one beam caster that outlives the hero's
// arrows, beaming at a hero that stands in front of it: each beam hurts the hero once, so the
// damage follows the beams; freezing arrows hold the caster, so it beams only until the first of
// them strikes.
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
        ReadCommand(
            "sqlite3 '" + data / "prefs.db" +
                "' \"CREATE TABLE prefs (key TEXT NOT NULL, kind INTEGER NOT NULL, value, PRIMARY KEY (key, kind)) "
                "WITHOUT ROWID; INSERT INTO prefs VALUES ('FreezingArrow', 1, 1);\"",
            status);
        ASSERT_EQ(status, 0);
    }
    // The summary line and the log of a run of `seconds` with a hero that stands still, keeping
    // its stores in `dir` (by default the test's own data folder).
    std::string Play(double seconds, const qf::testing::TempDir* dir = nullptr) {
        int status = 0;
        const std::string script = (qf::testing::FixturesDir() / "boss" / "stand-still.txt").string();
        std::string out = RunGame("--headless --level 0:0 --seed 7 --assets '" + assets.Path().string() +
                                      "' --data-dir '" + (dir ? dir : &data)->Path().string() + "' --script '" +
                                      script + "' --seconds " + std::to_string(seconds),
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

// The hero's health from a run's summary line.
float HeroHealth(const std::string& out) {
    const size_t at = out.rfind("hero health ");
    return at == std::string::npos ? -1 : std::stof(out.substr(at + 12));
}

TEST_F(BeamCasterScenarioTest, EachBeamHurtsAStandingHeroOnceSoTheDamageFollowsTheBeams) {
    // Later and later moments of the same run: between two of them the hero loses ten health
    // for every beam the caster fired (give or take the one on its way). The caster logs every
    // tick's beam, also the ones it calls while its aim line still shows.
    int beamsBefore = -1;
    float healthBefore = 0;
    for (double seconds : {3.0, 3.5, 4.0}) {
        SCOPED_TRACE(seconds);
        qf::testing::TempDir fresh;
        const std::string log = Play(seconds, &fresh);
        const int beams = CountLines(log, "Beam");
        const float health = HeroHealth(log);
        ASSERT_GT(health, 0) << log;
        EXPECT_LT(health, 100) << log;
        if (beamsBefore >= 0) {
            const float lost = healthBefore - health;
            EXPECT_GE(lost, 10.0f * static_cast<float>(beams - beamsBefore - 1)) << log;
            EXPECT_LE(lost, 10.0f * static_cast<float>(beams - beamsBefore + 1)) << log;
        }
        beamsBefore = beams;
        healthBefore = health;
    }
    // A caster beams at every tick: the hero is soon dead and is offered the revive.
    const std::string log = Play(8);
    EXPECT_GE(CountLines(log, "Beam"), 25) << log;
    EXPECT_EQ(HeroHealth(log), 0) << log;
    EXPECT_EQ(CountLines(log, "ReviveScreen"), 1) << log;
    EXPECT_EQ(
        Query(data / "analytics.db", "select count(*) from events where event_id = 'Gameplay:Revive:DisplayPanel'"),
        "1\n");
}

}  // namespace
}  // namespace quiverfall::app
