// The content check of a level: each way a level can be made unwinnable is refused with the file
// and the field, and a level without any of them passes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>

#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

using Json = nlohmann::ordered_json;

class LevelCheckTest : public GameplayTest {};

struct BrokenLevel {
    const char* rule;
    std::function<void(Json& level, Json& manager, Json& data)> change;
    const char* problem;  // empty: the level passes
};

// ThreeWaves: an easy level of one platform and three waves of do-nothing enemies
// (prefabs/Dummy, a kind that keeps its template's health), two in the first wave.
const BrokenLevel kBrokenLevels[] = {
    {"as authored", [](Json&, Json&, Json&) {}, ""},
    {"health on a ranged enemy, which takes it",
     [](Json&, Json&, Json& data) {
         Json& entry = data["enemiesData"][0]["waveData"][0]["enemies"][0];
         entry["enemiesPrefab"] = "prefabs/Thrower";
         entry["health"] = 80;
     },
     ""},
    {"three ability offers",
     [](Json&, Json& m, Json&) {
         m["haveAbilities"] = true;
         m["allPlayerAbilities"] = {"Heal", "FireCircle", "BouncyArrow"};
     },
     ""},
    {"an angel level with its angel",
     [](Json& level, Json& m, Json&) {
         m["isAngleLevel"] = true;
         level["children"].push_back({{"name", "Exit2"}, {"children", {{{"name", "Angel"}, {"tag", "Angel"}}}}});
     },
     ""},
    {"enemy count unequal to the enemies", [](Json&, Json&, Json& data) { data["numOfEnemies"] = 5; },
     "levelsData.numOfEnemies is 5 but its waves spawn 4 enemies at its difficulty Easy"},
    {"no enemy of the level's difficulty",
     [](Json&, Json& m, Json& data) {
         m["difficultyLevel"] = "Hard";
         data["numOfEnemies"] = 0;
     },
     "levelsData.enemiesData has no enemy at the level's difficulty Hard, so its gates never open"},
    {"several platforms with several waves", [](Json&, Json&, Json& data) { data["levelState"] = "multiPlatform"; },
     "levelsData.enemyWave is multipleEnemyWave on a multiPlatform level, whose later waves never start"},
    {"spawn mark outside its wave's container",
     [](Json&, Json&, Json& data) {
         data["enemiesData"][0]["waveData"][1]["enemies"][0]["enemiesPositions"] = "Platform/Wave3/A";
     },
     "levelsData.enemiesData[0].waveData[1].enemies[0].enemiesPositions: the spawn mark 'A' lies outside its wave's "
     "container 'Wave2'"},
    {"ability level with two offers",
     [](Json&, Json& m, Json&) {
         m["haveAbilities"] = true;
         m["allPlayerAbilities"] = {"Heal", "FireCircle"};
     },
     "allPlayerAbilities offers 2 abilities on an ability level; the slot machine needs three"},
    {"angel level without an angel", [](Json&, Json& m, Json&) { m["isAngleLevel"] = true; },
     "isAngleLevel is set but no part of the level is tagged \"Angel\""},
    {"no gate", [](Json&, Json&, Json& data) { data["Gate"] = Json::array(); },
     "levelsData.Gate lists no gate, so the level has no way on"},
    {"health on a kind that keeps its template's",
     [](Json&, Json&, Json& data) { data["enemiesData"][0]["waveData"][2]["enemies"][0]["health"] = 80; },
     "levelsData.enemiesData[0].waveData[2].enemies[0].health: prefabs/Dummy keeps the health of its template (only a "
     "ranged enemy takes it from the level); set it there"},
};

TEST_F(LevelCheckTest, EachWayToMakeALevelUnwinnableIsRefusedNamingFileAndField) {
    std::ifstream in(qf::testing::FixturesDir() / "levels/LevelsNew/ThreeWaves.json");
    const Json original =
        Json::parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    qf::testing::TempDir dir;
    const std::string file = dir / "ThreeWaves.json";
    for (const BrokenLevel& c : kBrokenLevels) {
        SCOPED_TRACE(c.rule);
        Json level = original;
        Json& manager = level["components"][0];
        c.change(level, manager, manager["levelsData"]);
        std::ofstream(file, std::ios::trunc) << level.dump(2);
        std::vector<qf::ContentProblem> problems = CheckLevelFile(file);
        if (*c.problem == 0) {
            EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].ToString(), file + ": /: " + c.problem);
        }
    }
}

}  // namespace
}  // namespace quiverfall::testing
