// The content check of a level: each way a level can be made unwinnable is refused with the file
// and the field, and a level without any of them passes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

using Json = nlohmann::ordered_json;

// Takes one authored level, breaks it in one way at a time, writes the result to a temporary file
// and runs the content check on that file. The table kBrokenLevels pairs an edit with the message
// it must give, and the helpers above it find named parts and add floors and walls for the edits.
// The rows share only the unedited original, which is copied afresh per row, so one edit never
// reaches the next. A row expects no problem or exactly one, so an edit must not break a second
// rule by accident.
class LevelCheckTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::RegisterPhysicsTypes();  // the floors and walls of the gate cases
        // AddFloor names a NavMeshWalkable component in the level text, so the navigation types
        // are registered before any level is checked.
        qf::RegisterNavigationTypes();
    }
};

struct BrokenLevel {
    const char* rule;
    // The three arguments point into one document: `manager` is the level's first component and
    // `data` its levelsData. An ordered_json object keeps its members in a vector, so adding a new
    // key to `manager` can move `data`; use `data` before such a change, not after it.
    std::function<void(Json& level, Json& manager, Json& data)> change;
    const char* problem;  // empty: the level passes
};

// Searches direct children only and returns a reference into the document, so callers edit the
// level in place. An unknown name throws, so a renamed fixture part stops the test instead of
// leaving the level unedited.
Json& Child(Json& parent, const std::string& name) {
    for (Json& child : parent["children"])
        if (child["name"] == name) return child;
    throw std::runtime_error("no child " + name);
}

// The extra braces make `components` an array holding one object; without them nlohmann would read
// the pairs as an object.
Json Box(const std::string& name, std::initializer_list<float> position, std::initializer_list<float> size) {
    return {{"name", name}, {"position", position}, {"components", {{{"type", "BoxCollider"}, {"size", size}}}}};
}

// Ground from z -8 to 16 around the hero's start at z -4, with gates 0 and 1 at z 10 and, with a
// wall, a wall across it at z 2.
void AddFloor(Json& level, bool wall) {
    // Centred at y -0.5 and 1 high, the floor has its top at y 0, the height at which the gates
    // are placed.
    Json floor = Box("Floor", {0, -0.5f, 4}, {12, 1, 24});
    floor["components"].push_back({{"type", "NavMeshWalkable"}});
    level["children"].push_back(floor);
    // The wall is 14 wide on a floor 12 wide, so it overhangs by 1 on both sides and leaves no way
    // round.
    if (wall) level["children"].push_back(Box("Wall", {0, 1, 2}, {14, 2, 1}));
    for (const char* gate : {"Gate0", "Gate1"}) Child(Child(level, "Gates"), gate)["position"] = {0, 0, 10};
}

// Only gates 0 and 1 are named, even in the row that puts Gate2 within the hero's reach.
constexpr const char* kNoGateReached =
    "levelsData.Gate: no gate that opens (Gate[0] 'Gate0', Gate[1] 'Gate1') can be walked to on the baked floor from "
    "the hero's start 'Start'";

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
         // Zero is also what the waves spawn at Hard, so the count agrees and the missing
         // difficulty is the one problem left.
         data["numOfEnemies"] = 0;
     },
     "levelsData.enemiesData has no enemy at the level's difficulty Hard, so its gates never open"},
    {"several platforms with several waves", [](Json&, Json&, Json& data) { data["levelState"] = "multiPlatform"; },
     "levelsData.enemyWave is multipleEnemyWave on a multiPlatform level, whose later waves never start"},
    {"spawn mark outside its wave's container",
     [](Json&, Json&, Json& data) {
         // waveData[1] belongs to Wave2, so a mark under Wave3 is a real mark in the wrong
         // container.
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
    {"a floor that joins the hero's start to the gates", [](Json& level, Json&, Json&) { AddFloor(level, false); }, ""},
    {"the first gate walled off, the second on the hero's side",
     [](Json& level, Json&, Json&) {
         AddFloor(level, true);
         // z -6 is on the floor, which begins at -8, and on the hero's side of the wall at 2. One
         // reachable gate is enough, though Gate0 stays behind the wall.
         Child(Child(level, "Gates"), "Gate1")["position"] = {0, 0, -6};
     },
     ""},
    {"a wall across the floor between the hero's start and the gates",
     [](Json& level, Json&, Json&) { AddFloor(level, true); }, kNoGateReached},
    {"only the third gate, which never opens, on the hero's side",
     [](Json& level, Json&, Json&) {
         AddFloor(level, true);
         Child(Child(level, "Gates"), "Gate2")["position"] = {0, 0, -6};
     },
     kNoGateReached},
    {"the hero's start off the floor",
     [](Json& level, Json&, Json&) {
         AddFloor(level, false);
         // The floor ends at z -8, so the start is 22 units off it. The gates cannot be reached
         // either, but only the start is reported.
         Child(level, "Start")["position"] = {0, 0, -30};
     },
     "levelsData.playerPosition: the hero's start 'Start' is not on the baked floor, so no gate can be reached"},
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
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the check reads the file.
        std::ofstream(file, std::ios::trunc) << level.dump(2);
        std::vector<qf::ContentProblem> problems = CheckLevelFile(file);
        if (*c.problem == 0) {
            EXPECT_TRUE(problems.empty()) << problems.front().ToString();
        } else {
            // An ASSERT, because the next line indexes the first problem and must not run on an
            // empty list.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].ToString(), file + ": /: " + c.problem);
        }
    }
}

}  // namespace
}  // namespace quiverfall::testing
