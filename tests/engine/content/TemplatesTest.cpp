// Templates: a level file becomes a template whose copies refer to their own parts, templates
// are read once per path, and broken files are refused with file, JSON path and field.
#include <gtest/gtest.h>

#include "tests/engine/content/ContentTestTypes.h"

namespace qf::testing {
namespace {

// Loads the fixture level and prefabs, instantiates them and compares handles, poses and flags
// between a copy and its template. A component that loads the level from its own Awake covers
// loading in the middle of scene creation. Other tests cover the sharing of one template per path,
// references between templates, and paths that are refused. The broken documents are given as text
// and their problems compared word for word, in the order reported. Tests that index a list or a
// problem assert its size first.
class TemplatesTest : public ContentTest {
protected:
    // Uses forward slashes on every platform, the form in which the loader's messages print paths.
    std::string AssetFile(const std::string& relative) const {
        return (Resources::AssetsRoot() / relative).generic_string();
    }
};

TEST_F(TemplatesTest, LevelTemplateCopiesReferToTheirOwnParts) {
    TemplateResult level = Resources::Load("LevelsNew/Level1");
    ASSERT_TRUE(level) << level.Error();
    GameObject* copy = engine->Instantiate(*level.Get());
    auto* arena = copy->GetComponent<Arena>();
    ASSERT_TRUE(arena);

    // Find's result is used unchecked, so each path given here must exist in the fixture level.
    auto part = [&](const char* path) { return copy->transform->Find(path)->gameObject; };
    EXPECT_EQ(arena->difficulty, Difficulty::Medium);
    // Asserted before indexing, so that a short list fails the test instead of being read past its
    // end. The order matters as well: the handles must follow the order of the file.
    ASSERT_EQ(arena->gates.size(), 2u);
    EXPECT_EQ(arena->gates[0].Get(), part("Gates/Gate0"));
    EXPECT_EQ(arena->gates[1].Get(), part("Gates/Gate1"));
    EXPECT_EQ(arena->exit.Get(), part("Exit"));
    // The file names an object, but the handle's type is a component, so the loader has to pick
    // the Watcher on Platform1. The spawn marks below resolve to transforms in the same way.
    EXPECT_EQ(arena->watcher.Get(), part("Platform1")->GetComponent<Watcher>());
    ASSERT_EQ(arena->spawns.size(), 2u);
    EXPECT_EQ(arena->spawns[0].mark.Get(), part("Platform1/Wave1/Mark1")->transform);
    EXPECT_EQ(arena->spawns[0].points[1].Get(), part("Platform1/Patrol/B")->transform);
    EXPECT_EQ(arena->spawns[1].difficulty, Difficulty::Hard);
    EXPECT_EQ(arena->spawns[1].health, 90);

    // The template keeps its own references.
    const Arena* original = level.Get()->GetComponent<Arena>();
    // Copying must redirect only the copy's handles. If the template's exit moved to the copy's
    // Exit, later copies would start from a template tied to that one copy.
    EXPECT_EQ(original->exit.Get(), level.Get()->transform->Find("Exit")->gameObject);

    // Authored state: inactive waves and exit, disabled gate colliders, poses, tags.
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // ActiveSelf reads the object's own flag and not its parents', so the wave itself must have
    // been authored as inactive.
    EXPECT_FALSE(part("Platform1/Wave1")->ActiveSelf());
    EXPECT_FALSE(part("Exit")->ActiveInHierarchy());
    // The component is switched off, which is separate from the active flag of its object.
    EXPECT_FALSE(part("Gates/Gate0")->GetComponent<Gate>()->IsEnabled());
    // The tag is compared letter for letter with the one in the level file, so both must be
    // changed together.
    EXPECT_EQ(part("Platform1")->tag, "Plateform");
    EXPECT_EQ(part("Floor")->transform->GetLocalScale(), Vector3(20, 1, 40));
    // Compared with a tolerance because the authored rotation passes through float arithmetic.
    EXPECT_NEAR(part("Gates/Gate0")->transform->Forward().x, 1, 1e-5f);
}

// Loads and instantiates the level while it is being created, as the game manager does.
class LevelHost : public Component {
    QF_COMPONENT(LevelHost)
public:
    // Stays empty if the load in Awake fails, which the test checks before it follows the handle.
    Handle<GameObject> level;
    // Starts as false, so a host whose Awake never ran, or whose load failed, cannot pass by
    // accident.
    bool arenaLiveWhenCreated = false;
    void Awake() override {
        TemplateResult loaded = Resources::Load("LevelsNew/Level1");
        if (!loaded) return;
        GameObject* copy = Engine::Current().Instantiate(*loaded.Get());
        level = copy;
        // Recorded here because the question is whether the arena is live as soon as Instantiate
        // returns. Looking only after a frame has run would also pass if it came alive late.
        arenaLiveWhenCreated = copy->GetComponent<Arena>()->IsActiveAndEnabled();
    }
};

TEST_F(TemplatesTest, LevelLoadedWhileTheSceneIsCreatedIsLiveAtOnce) {
    // The function builds the scene, so adding LevelHost there makes the level load while the
    // scene itself is still being created.
    engine->Scenes().Register("Gameplay",
                              [] { Engine::Current().CreateGameObject("GameManager")->AddComponent<LevelHost>(); });
    engine->Scenes().LoadScene("Gameplay");
    // A frame is run after the load request, before the test looks for the host.
    Frames(1);
    auto* host = engine->FindObjectOfType<LevelHost>();
    ASSERT_TRUE(host);
    ASSERT_TRUE(host->level);
    EXPECT_TRUE(host->arenaLiveWhenCreated);
    EXPECT_EQ(host->level->GetComponent<Arena>()->exit.Get(), host->level->transform->Find("Exit")->gameObject);
    // Two Arenas exist by now, the template's and the copy's, and the lookup must answer with the
    // copy's.
    EXPECT_EQ(engine->FindObjectOfType<Arena>(), host->level->GetComponent<Arena>());  // the template is not found
}

TEST_F(TemplatesTest, EnemyEntrySpawnsItsTemplateUnderItsMark) {
    TemplateResult level = Resources::Load("LevelsNew/Level1");
    ASSERT_TRUE(level) << level.Error();
    // The copy is moved 100 along x so that world and local positions differ. A mark read from the
    // template, or taken as a local position, would not give the 102 expected below.
    GameObject* copy = engine->Instantiate(*level.Get(), Vector3(100, 0, 0), math::Identity());
    const Spawn& spawn = copy->GetComponent<Arena>()->spawns[0];
    ASSERT_TRUE(spawn.prefab);
    // The prefab handle leads to the same shared template that Load returns, not to a private
    // copy.
    EXPECT_EQ(spawn.prefab.Get(), Resources::Load("prefabs/Goblin").Get());

    GameObject* enemy = engine->Instantiate(*spawn.prefab.Get(), spawn.mark.Get());
    // The enemy is a child of the mark, and its own authored position could offset it. Setting the
    // world position puts it exactly on the mark: 100 from the level plus 2 from the mark gives x
    // = 102.
    enemy->transform->SetPosition(spawn.mark->GetPosition());
    EXPECT_EQ(enemy->transform->GetPosition(), Vector3(102, 0, 5));
    EXPECT_EQ(enemy->tag, "enemy");
    auto* creature = enemy->GetComponent<Creature>();
    // The weapon must be the club in this enemy's hand; the template's club would be a different
    // object.
    EXPECT_EQ(creature->weapon.Get(), enemy->transform->Find("Hand/Club")->gameObject);
    // Inside the inactive first wave until the wave container is activated.
    EXPECT_FALSE(enemy->ActiveInHierarchy());
    // Only the wave container is switched on. The enemy becomes active with it because it hangs
    // below the mark inside that wave and its own flag was already set.
    copy->transform->Find("Platform1/Wave1")->gameObject->SetActive(true);
    EXPECT_TRUE(enemy->ActiveInHierarchy());
}

TEST_F(TemplatesTest, TemplatesAreReadOncePerPathAndNeverFoundByLookups) {
    TemplateResult first = Resources::Load("LevelsNew/Level1");
    // The path with its extension must lead to the same entry as the path without it, or the level
    // would be read twice.
    TemplateResult again = Resources::Load("LevelsNew/Level1.json");
    ASSERT_TRUE(first) << first.Error();
    EXPECT_EQ(first.Get(), again.Get());
    EXPECT_TRUE(first.Get()->IsTemplate());
    // Nothing has been instantiated, so the template's objects are the only ones that could match.
    // Finding them would let game code change the template that later copies are made from.
    EXPECT_EQ(engine->Find("Level1"), nullptr);
    EXPECT_EQ(engine->FindObjectOfType<Arena>(true), nullptr);
}

TEST_F(TemplatesTest, TemplatesSurviveASceneLoad) {
    // The next scene is empty, so anything still alive afterwards survived by itself and was not
    // built again.
    engine->Scenes().Register("Next", [] {});
    TemplateResult before = Resources::Load("prefabs/Goblin");
    ASSERT_TRUE(before) << before.Error();
    engine->Scenes().LoadScene("Next");
    Frames(2);
    // Checks both sides: the result obtained before the change still refers to a live object, and
    // a new Load returns that same object instead of reading the file again.
    EXPECT_TRUE(before.object);
    EXPECT_EQ(Resources::Load("prefabs/Goblin").Get(), before.Get());
}

// References may form a circle where instances may not: a reference only points at the other
// template, while an instance copies it in. Following partner twice must lead back to the first
// object, so each of the two exists once.
TEST_F(TemplatesTest, TemplatesThatReferToEachOtherBothLoad) {
    TemplateResult ping = Resources::Load("prefabs/Ping");
    ASSERT_TRUE(ping) << ping.Error();
    GameObject* pong = ping.Get()->GetComponent<Echo>()->partner.Get();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong, Resources::Load("prefabs/Pong").Get());
    EXPECT_EQ(pong->GetComponent<Echo>()->partner.Get(), ping.Get());
}

TEST_F(TemplatesTest, TemplateRefMadeInCodeLoadsOnFirstUse) {
    TemplateRef goblin("prefabs/Goblin");
    ASSERT_TRUE(goblin);
    EXPECT_EQ(goblin.Get(), Resources::Load("prefabs/Goblin").Get());
    // A path without a template makes the reference test false, so callers can check it before
    // using Get.
    EXPECT_FALSE(TemplateRef("prefabs/Nobody"));
}

TEST_F(TemplatesTest, MissingFileIsAProblemNamingTheFileEveryTimeItIsAskedFor) {
    // The second round shows that a failed load is not remembered as an empty success: it must
    // give the full message again.
    for (int i = 0; i < 2; ++i) {
        TemplateResult missing = Resources::Load("LevelsNew/Level99");
        EXPECT_FALSE(missing);
        EXPECT_EQ(missing.Error(), AssetFile("LevelsNew/Level99.json") + ": /: file not found");
    }
}

TEST_F(TemplatesTest, ResourcePathsStayInsideTheAssetsFolder) {
    for (const char* path : {"../fixtures/secret", "LevelsNew/../../x", "/etc/passwd", "LevelsNew\\Level1",
                             "LevelsNew//Level1", "", "./LevelsNew/Level1"}) {
        SCOPED_TRACE(path);
        // Some of these paths climb out of the folder or are absolute. Others, such as
        // "LevelsNew//Level1" and "./LevelsNew/Level1", are second spellings of a valid path; they
        // are refused too and not tidied up, so one template cannot be reached under several keys.
        TemplateResult refused = Resources::Load(path);
        EXPECT_FALSE(refused);
        ASSERT_EQ(refused.problems.size(), 1u);
        // The problem quotes the path as it was asked for, not a file name made from it.
        EXPECT_EQ(refused.problems[0].file, path);
    }
}

// One refused document: a label for the failure trace, the text, and the expected problem without
// the file name, which the test adds.
struct BrokenCase {
    const char* name;
    const char* json;
    const char* problem;  // path and message of the first problem
};

// The numbers sit just past real limits. 3000000000 exceeds 2147483647, the largest signed 32-bit
// integer, and 1e39 and -4e38 exceed a float's range of about 3.4e38, yet all three are valid
// JSON, so the problem names the field. 1e400 exceeds even a double, so the parser itself gives
// up, and the problem has path / and a text position: column 52, the last digit of the number.
const BrokenCase kBrokenCases[] = {
    {"wrong type", R"({"children": [{}, {}, {"components": [{"type": "Arena", "numOfEnemies": "three"}]}]})",
     "/children/2/components/0/numOfEnemies: expected a number"},
    {"fraction for a whole number", R"({"components": [{"type": "Arena", "numOfEnemies": 2.5}]})",
     "/components/0/numOfEnemies: expected a whole number"},
    {"number out of range", R"({"components": [{"type": "Arena", "numOfEnemies": 3000000000}]})",
     "/components/0/numOfEnemies: the number 3000000000 is out of range"},
    {"unknown component type", R"({"components": [{"type": "Spaceship"}]})",
     "/components/0/type: unknown component type 'Spaceship'"},
    {"component without a type", R"({"components": [{"numOfEnemies": 3}]})",
     "/components/0: a component needs a \"type\""},
    {"unknown field", R"({"components": [{"type": "Arena", "numOfEnemie": 3}]})",
     "/components/0/numOfEnemie: Arena has no field 'numOfEnemie'"},
    {"unknown field of a record", R"({"components": [{"type": "Arena", "spawns": [{"healt": 3}]}]})",
     "/components/0/spawns/0/healt: unknown field 'healt'"},
    {"unknown key of an object", R"({"posiion": [0, 0, 0]})",
     "/posiion: unknown key 'posiion' (an object has name, tag, layer, active, position, rotation, scale, "
     "components and children)"},
    {"missing inner reference",
     R"({"components": [{"type": "Arena", "exit": "Exitt"}], "children": [{"name": "Exit"}]})",
     "/components/0/exit: no object 'Exitt' in this template"},
    {"missing inner reference in a list",
     R"({"components": [{"type": "Arena", "gates": ["Gates/Gate0", "Gates/Gate7"]}],
         "children": [{"name": "Gates", "children": [{"name": "Gate0"}]}]})",
     "/components/0/gates/1: no object 'Gates/Gate7' in this template"},
    {"reference to an object without the component",
     R"({"components": [{"type": "Arena", "watcher": "Floor"}], "children": [{"name": "Floor"}]})",
     "/components/0/watcher: 'Floor' has no Watcher component"},
    {"reference naming two objects",
     R"({"components": [{"type": "Arena", "exit": "Exit"}], "children": [{"name": "Exit"}, {"name": "Exit"}]})",
     "/components/0/exit: 'Exit' names more than one object (several are called 'Exit')"},
    {"enumeration name not listed", R"({"components": [{"type": "Arena", "difficulty": "Hardest"}]})",
     "/components/0/difficulty: 'Hardest' is not one of Easy, Medium, Hard, Tutorial"},
    {"enumeration number not listed", R"({"components": [{"type": "Arena", "difficulty": 9}]})",
     "/components/0/difficulty: no value 9 (0 to 3: Easy, Medium, Hard, Tutorial)"},
    {"unknown layer", R"({"layer": "Doors"})", "/layer: unknown layer 'Doors'"},
    {"wrong vector size", R"({"position": [1, 2]})", "/position: expected 3 numbers [x, y, z]"},
    {"position beyond a float", R"({"position": [0, 1e39, 0]})",
     "/position/1: the number 1e+39 is beyond the range of a float"},
    {"size beyond a float", R"({"scale": {"x": 1, "z": -4e38}})",
     "/scale/z: the number -4e+38 is beyond the range of a float"},
    {"rotation beyond a float", R"({"rotation": [1e39, 0, 0]})",
     "/rotation/0: the number 1e+39 is beyond the range of a float"},
    {"float field beyond a float", R"({"components": [{"type": "Sampler", "speed": 1e39}]})",
     "/components/0/speed: the number 1e+39 is beyond the range of a float"},
    {"vector field beyond a float", R"({"components": [{"type": "Sampler", "v2": [1e300, 0]}]})",
     "/components/0/v2/0: the number 1e+300 is beyond the range of a float"},
    {"colour beyond a float", R"({"components": [{"type": "Sampler", "tint": [1, 1e39, 0]}]})",
     "/components/0/tint/1: the number 1e+39 is beyond the range of a float"},
    {"colour channel beyond a float", R"({"components": [{"type": "Sampler", "tint": {"r": 1, "a": 1e39}}]})",
     "/components/0/tint/a: the number 1e+39 is beyond the range of a float"},
    {"curve key beyond a float", R"({"components": [{"type": "Sampler", "curve": [[0, 0], [1, 1e39]]}]})",
     "/components/0/curve/1/1: the number 1e+39 is beyond the range of a float"},
    {"curve key field beyond a float",
     R"({"components": [{"type": "Sampler", "curve": {"keys": [{"time": 0, "value": 0, "outTangent": 1e39}]}}]})",
     "/components/0/curve/keys/0/outTangent: the number 1e+39 is beyond the range of a float"},
    {"binding argument beyond a float",
     R"({"components": [{"type": "Sampler", "onClick": [{"component": "Sampler", "method": "Take", "argument": 1e39}]}]})",
     "/components/0/onClick/0/argument: the number 1e+39 is beyond the range of a float"},
    {"number beyond a double", R"({"components": [{"type": "Sampler", "precise": 1e400}]})",
     "/: not valid JSON at line 1, column 52: number overflow parsing '1e400'"},
    {"binding to a method that does not exist",
     R"({"components": [{"type": "Sampler", "onClick": [{"component": "Sampler", "method": "Pong"}]}]})",
     "/components/0/onClick/0/method: Sampler has no method 'Pong' callable by name"},
    {"malformed JSON", "{\n  \"components\": [\n    {\"type\": \"Arena\",}\n  ]\n}",
     "/: not valid JSON at line 3, column 22: syntax error while parsing object key - unexpected '}'; expected string "
     "literal"},
    {"text after the document", "{\"name\": \"L3\"}\n}",
     "/: not valid JSON at line 2, column 1: syntax error while parsing value - unexpected '}'; expected end of input"},
    {"document that is not an object", "[1, 2]", "/: expected an object (with name, components, children...)"},
};

TEST_F(TemplatesTest, BrokenTemplatesAreRefusedNamingFileJsonPathAndField) {
    for (const BrokenCase& c : kBrokenCases) {
        SCOPED_TRACE(c.name);
        // The file name is only a label for the problems; nothing is read from that path.
        TemplateResult broken = Resources::LoadFromText(c.json, "assets/LevelsNew/L3.json");
        EXPECT_FALSE(broken);
        ASSERT_FALSE(broken.problems.empty());
        // Only the first problem is compared, so a row should hold the fault it is about before
        // any other.
        EXPECT_EQ(broken.problems[0].ToString(), std::string("assets/LevelsNew/L3.json: ") + c.problem);
    }
}

// The document's own code recurses once per level: refused before it is built, as a broken file.
TEST_F(TemplatesTest, ADocumentNestedTooDeepIsRefusedNamingTheFile) {
    // The object is level 1 and each bracket adds one, so the 256th bracket opens level 257. Six
    // characters come before the brackets, which puts it at column 6 + 256 = 262, the position in
    // the message.
    const std::string deep = "{\"x\": " + std::string(60000, '[') + std::string(60000, ']') + "}";
    TemplateResult level = Resources::LoadFromText(deep, "assets/LevelsNew/Deep.json");
    EXPECT_FALSE(level);
    EXPECT_EQ(level.Error(), "assets/LevelsNew/Deep.json: /: nested more than 256 levels deep at line 1, column 262");
    Tuning tuning;
    // Records are read by another entry point, which must apply the same limit and give the same
    // wording.
    std::vector<ContentProblem> problems = ReadRecordText(deep, "assets/config/menu.json", tuning);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(),
              "assets/config/menu.json: /: nested more than 256 levels deep at line 1, column 262");
    // Nesting as deep as the limit is read.
    const std::string atTheLimit = "{\"levels\": " + std::string(255, '[') + std::string(255, ']') + "}";
    // 255 brackets inside the object make exactly 256 levels, which is allowed. The text still
    // fails, because levels is not a list of names, so the next line checks that the complaint is
    // not about nesting.
    EXPECT_FALSE(ReadRecordText(atTheLimit, "menu.json", tuning).empty()) << "read, though not a list of names";
    EXPECT_EQ(ReadRecordText(atTheLimit, "menu.json", tuning)[0].message.find("nested"), std::string::npos);
}

TEST_F(TemplatesTest, MissingTemplateReferenceNamesTheFileLookedFor) {
    TemplateResult broken = Resources::LoadFromText(
        R"({"components": [{"type": "Arena", "spawns": [{"prefab": "prefabs/Nobody"}]}]})", "L3.json");
    EXPECT_FALSE(broken);
    ASSERT_FALSE(broken.problems.empty());
    // Two files appear: the one holding the reference comes first with the JSON path, and the file
    // searched for stands in brackets with its full path under the assets root.
    EXPECT_EQ(broken.problems[0].ToString(), "L3.json: /components/0/spawns/0/prefab: no template 'prefabs/Nobody' (" +
                                                 AssetFile("prefabs/Nobody.json") + " not found)");
}

TEST_F(TemplatesTest, EveryProblemOfATemplateIsListedObjectsFirstThenFields) {
    TemplateResult broken = Resources::LoadFromText(
        R"({"components": [{"type": "Arena", "exit": "Nowhere", "numOfEnemies": true}, {"type": "Spaceship"}],
            "children": [{"name": "Gate", "components": [{"type": "Gate", "enabled": "no"}]}]})",
        "L4.json");
    EXPECT_FALSE(broken);
    // Objects and components come first, through the whole tree, and only then the fields. A
    // handle may name an object that appears later in the text, so it can be resolved only once
    // all of them exist. That is why the child gate's problem precedes those of the root's Arena,
    // and why the unknown Spaceship does not hide the rest.
    EXPECT_EQ(broken.Error(),
              "L4.json: /components/1/type: unknown component type 'Spaceship'\n"
              "L4.json: /children/0/components/0/enabled: expected true or false\n"
              "L4.json: /components/0/exit: no object 'Nowhere' in this template\n"
              "L4.json: /components/0/numOfEnemies: expected a number");
}

TEST_F(TemplatesTest, BrokenTemplateLeavesNothingBehindAndTheGameGoesOn) {
    // Taken before the load, so the check compares against whatever the fixture has already
    // created.
    const size_t objectsBefore = engine->ObjectCount();
    // The objects themselves are valid and only the exit handle fails, at a stage when Half and
    // Floor have already been built. They must be removed again.
    TemplateResult broken =
        Resources::LoadFromText(R"({"name": "Half", "components": [{"type": "Arena", "exit": "Gone"}],
                                                       "children": [{"name": "Floor"}]})",
                                "half.json");
    EXPECT_FALSE(broken);
    EXPECT_EQ(broken.Get(), nullptr);
    EXPECT_EQ(engine->ObjectCount(), objectsBefore);
    // Frames run after the refusal to show that the engine still updates, and the good level then
    // loads as usual.
    Frames(2);
    TemplateResult good = Resources::Load("LevelsNew/Level1");
    EXPECT_TRUE(good) << good.Error();
}

}  // namespace
}  // namespace qf::testing
