// Templates made of templates: an instance child copies another template under its own name and
// pose, sets fields of the copy by path, and may hold instances itself; handles reach into and
// out of instances, and a cycle or an unknown template, path or field is refused.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/engine/content/ContentTestTypes.h"

namespace qf::testing {
namespace {

// Loads templates whose children are instances of other templates and compares object pointers,
// poses and field values in the result. One test copies a fixture level and looks its parts up by
// path, telling the copy's own objects from those of the shared templates. The refusal tests feed
// in broken text, or fixtures that refer back to themselves, and compare the reported problems
// down to their wording. The last test writes a small asset tree, validates it, rewrites two files
// and validates it again. Changing a loader message or a fixture value means changing the
// expectation here too.
class InstancesTest : public ContentTest {};

TEST_F(InstancesTest, LevelMadeOfPiecesIsOneTemplateWhoseHandlesReachIntoAndOutOfItsInstances) {
    TemplateResult level = Resources::Load("LevelsNew/Pieced");
    ASSERT_TRUE(level) << level.Error();
    GameObject* copy = engine->Instantiate(*level.Get());
    // Paths are relative to the copy's root. The check is EXPECT because ASSERT returns nothing
    // and cannot be used in a lambda that returns a value; a missing path is reported by name and
    // gives nullptr. Callers here use the result without testing it, so the fixture must hold the
    // paths they ask for.
    auto part = [&](const char* path) {
        Transform* t = copy->transform->Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject : nullptr;
    };
    auto sampler = [&](const char* path) { return part(path)->GetComponent<Sampler>(); };

    // Each instance is its own copy, under its name and pose.
    GameObject* left = part("WallLeft");
    EXPECT_EQ(left->transform->GetLocalPosition(), Vector3(-10, 0, 0));
    // The instance's rotation counts as well as its position: the wall's forward axis ends up
    // along +x. The tolerance absorbs float rounding in the rotation.
    EXPECT_NEAR(left->transform->Forward().x, 1, 1e-5f);
    EXPECT_EQ(part("WallRight")->transform->GetLocalPosition(), Vector3(10, 0, 0));
    EXPECT_EQ(part("Gates")->transform->GetLocalPosition(), Vector3(0, 0, 0));  // the piece's own pose

    // Overrides by path, on one copy only; the rest keep the piece's values.
    EXPECT_EQ(sampler("WallLeft/Look")->tint, Color(0x5a / 255.0f, 0x4a / 255.0f, 0x3a / 255.0f, 1));
    // Both walls come from one piece, so white here shows that the left wall's dark tint was
    // written to its own copy and not to something the two share.
    EXPECT_EQ(sampler("WallRight/Look")->tint, Color(1, 1, 1, 1));
    EXPECT_EQ(sampler("WallLeft/Look")->spawn.health, 90);  // one member of a record
    // Setting spawn.health by path must not reset the rest of the record: difficulty still holds
    // its value while health differs between the walls, 90 against 40.
    EXPECT_EQ(sampler("WallLeft/Look")->spawn.difficulty, Difficulty::Hard);
    EXPECT_EQ(sampler("WallRight/Look")->spawn.health, 40);
    // The path crosses two instance borders: Gates is an instance in the level, and Frame is an
    // instance inside that piece. The level's count and the inner piece's label land on the same
    // Sampler, so applying the outer override must not drop the inner one.
    EXPECT_EQ(sampler("Gates/Frame/Look")->count, 3);        // into an instance inside an instance
    EXPECT_EQ(sampler("Gates/Frame/Look")->label, "frame");  // the inner piece's own override
    EXPECT_EQ(part("Gates/Frame/Cap")->transform->GetLocalScale(), Vector3(2, 1, 1));
    EXPECT_EQ(part("Gates/Gate0")->transform->GetLocalPosition(), Vector3(4, 0, 20));
    EXPECT_TRUE(part("Gates/Gate0")->GetComponent<Gate>()->IsEnabled());
    EXPECT_TRUE(part("Gates")->GetComponent<Watcher>());  // added to the copy by the level
    EXPECT_TRUE(part("Gates/Extra"));

    // Handles inside an instance point at the copy's own objects...
    EXPECT_EQ(sampler("WallRight/Look")->part.Get(), part("WallRight/Cap"));
    EXPECT_EQ(sampler("Gates/Frame/Look")->part.Get(), part("Gates/Frame/Cap"));
    // ...an override may point out of it, at an object of the level...
    EXPECT_EQ(sampler("WallLeft/Look")->part.Get(), part("Exit"));
    // ...and the level's handles point into its instances, nested ones too.
    const Arena* arena = copy->GetComponent<Arena>();
    // The size is asserted first because the next line indexes the list; a shorter list would
    // otherwise be read past its end.
    ASSERT_EQ(arena->gates.size(), 1u);
    EXPECT_EQ(arena->gates[0].Get(), part("Gates/Gate0"));
    EXPECT_EQ(arena->watcher.Get(), part("Gates")->GetComponent<Watcher>());
    ASSERT_EQ(arena->spawns.size(), 1u);
    // This handle holds a Transform rather than an object, so it is compared with the transform of
    // the part, two instances deep.
    EXPECT_EQ(arena->spawns[0].mark.Get(), part("Gates/Frame/Cap")->transform);

    // The pieces themselves are untouched.
    TemplateResult wall = Resources::Load("pieces/Wall");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall.Get()->transform->Find("Look")->gameObject->GetComponent<Sampler>()->tint, Color(1, 1, 1, 1));
    // The level template keeps its own wiring as well: its left wall points at the template's
    // Exit, not at the Exit of the copy made above.
    EXPECT_EQ(level.Get()->transform->Find("WallLeft/Look")->gameObject->GetComponent<Sampler>()->part.Get(),
              level.Get()->transform->Find("Exit")->gameObject);
}

// One refused document: a label for the failure trace, the text to load, and the expected problem
// without its file name, which the test puts in front.
struct BrokenInstance {
    const char* name;
    const char* json;
    const char* problem;  // path and message of the first problem
};

// Problem paths are JSON Pointers, where a slash inside a key is written ~1. The key
// "Loook/Sampler.tint" under set is therefore reported as /children/0/set/Loook~1Sampler.tint,
// while the message quotes the object path with plain slashes. {assets} stands for the assets
// root, which is known only when the test runs.
const BrokenInstance kBrokenInstances[] = {
    {"unknown template", R"({"children": [{"instance": "pieces/Nowhere"}]})",
     "/children/0/instance: no template 'pieces/Nowhere' ({assets}/pieces/Nowhere.json not found)"},
    {"instance that is not a path", R"({"children": [{"instance": 3}]})",
     "/children/0/instance: expected the resource path of a template (\"pieces/WallBack\")"},
    {"instance as the root", R"({"instance": "pieces/Wall"})",
     "/instance: the root of a file cannot be an instance: put the instance among its children"},
    {"unknown path", R"({"children": [{"instance": "pieces/Wall", "set": {"Loook/Sampler.tint": "#000000"}}]})",
     "/children/0/set/Loook~1Sampler.tint: no object 'Loook' in the instance of 'pieces/Wall'"},
    {"unknown path inside a nested instance",
     R"({"children": [{"instance": "pieces/Gates", "set": {"Frame/Lid/Sampler.count": 1}}]})",
     "/children/0/set/Frame~1Lid~1Sampler.count: no object 'Frame/Lid' in the instance of 'pieces/Gates'"},
    {"unknown field", R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Sampler.colour": "#000000"}}]})",
     "/children/0/set/Look~1Sampler.colour: Sampler has no field 'colour'"},
    {"unknown component type", R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Spaceship.speed": 1}}]})",
     "/children/0/set/Look~1Spaceship.speed: unknown component type 'Spaceship'"},
    {"component the object lacks", R"({"children": [{"instance": "pieces/Wall", "set": {"Cap/Sampler.count": 1}}]})",
     "/children/0/set/Cap~1Sampler.count: 'Cap' has no Sampler component"},
    {"key without a field", R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Sampler": 1}}]})",
     "/children/0/set/Look~1Sampler: 'Look/Sampler' is not \"Object/Path/Component.field\" or \"Object/Path.active\" "
     "(position, rotation, scale)"},
    {"unknown member of a record",
     R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Sampler.spawn.healt": 1}}]})",
     "/children/0/set/Look~1Sampler.spawn.healt/healt: unknown field 'healt'"},
    {"value of the wrong type", R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Sampler.count": "many"}}]})",
     "/children/0/set/Look~1Sampler.count: expected a number"},
    {"override pointing nowhere", R"({"children": [{"instance": "pieces/Wall", "set": {"Look/Sampler.part": "Cap"}}]})",
     "/children/0/set/Look~1Sampler.part: no object 'Cap' in this template"},
    {"set that is not an object", R"({"children": [{"instance": "pieces/Wall", "set": []}]})",
     "/children/0/set: expected an object of \"Object/Path/Component.field\": value"},
    {"unknown key of an instance", R"({"children": [{"instance": "pieces/Wall", "sett": {}}]})",
     "/children/0/sett: unknown key 'sett' (an object has name, tag, layer, active, position, rotation, scale, "
     "components and children; an instance also instance and set)"},
    {"instance keys on a plain object", R"({"children": [{"name": "Wall", "set": {}}]})",
     "/children/0/set: unknown key 'set' (an object has name, tag, layer, active, position, rotation, scale, "
     "components and children)"},
};

TEST_F(InstancesTest, BrokenInstancesAreRefusedNamingFileJsonPathAndField) {
    for (const BrokenInstance& c : kBrokenInstances) {
        SCOPED_TRACE(c.name);
        // The second argument is only the name quoted in problems; the text comes from the table.
        // Instances it mentions, such as pieces/Wall, are still looked up under the real assets
        // root.
        TemplateResult broken = Resources::LoadFromText(c.json, "assets/LevelsNew/L3.json");
        EXPECT_FALSE(broken);
        // Guards the index below. ASSERT leaves the whole test, so a case that reports no problem
        // also stops the cases after it.
        ASSERT_FALSE(broken.problems.empty());
        std::string expected = std::string("assets/LevelsNew/L3.json: ") + c.problem;
        // The 8 is the length of "{assets}". Only the first occurrence is replaced, so a row may
        // use the placeholder once.
        if (size_t at = expected.find("{assets}"); at != std::string::npos)
            expected.replace(at, 8, Resources::AssetsRoot().generic_string());
        // Only the first problem is compared; a row may cause further ones without failing.
        EXPECT_EQ(broken.problems[0].ToString(), expected);
    }
}

TEST_F(InstancesTest, ACycleOfInstancesIsRefusedNamingTheChain) {
    // Must come before the loads, since resource paths are resolved under the current root. The
    // looping pieces live in a tree of their own.
    Resources::SetAssetsRoot(ContentFixtures() / "cycle");
    const std::string loopA = (ContentFixtures() / "cycle/pieces/LoopA.json").generic_string();
    const std::string loopB = (ContentFixtures() / "cycle/pieces/LoopB.json").generic_string();
    // Loading LoopA needs LoopB, which asks for LoopA while it is still being loaded. Error()
    // joins the problems with line breaks, the file asked for first and the cause after it, so the
    // text leads from LoopA to the place in LoopB that closes the loop.
    TemplateResult loop = Resources::Load("pieces/LoopA");
    EXPECT_FALSE(loop);
    EXPECT_EQ(loop.Error(), loopA + ": /children/0/instance: template 'pieces/LoopB' could not be loaded (see " +
                                loopB + ")\n" + loopB +
                                ": /children/0/children/0/instance: instances form a cycle: pieces/LoopA -> "
                                "pieces/LoopB -> pieces/LoopA");
    // The shortest cycle, a piece that holds itself. Only the chain is searched for, so the file
    // name and JSON path are left open.
    TemplateResult self = Resources::Load("pieces/Self");
    EXPECT_FALSE(self);
    EXPECT_NE(self.Error().find("instances form a cycle: pieces/Self -> pieces/Self"), std::string::npos)
        << self.Error();
    // Refused loads must also clean up: no half-built object may remain in the engine.
    EXPECT_EQ(engine->ObjectCount(), 0u);
}

TEST_F(InstancesTest, TheAssetCheckReadsThroughInstances) {
    TempDir assets;
    // An output stream does not create missing folders, so both must exist before the files are
    // written.
    std::filesystem::create_directories(assets.Path() / "pieces");
    std::filesystem::create_directories(assets.Path() / "LevelsNew");
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // validation reads it.
    std::ofstream(assets / "pieces/Post.json")
        << R"({"children": [{"name": "Look", "components": [{"type": "Sampler"}]}]})";
    std::ofstream(assets / "pieces/Fence.json") << R"({"children": [{"instance": "pieces/Post", "name": "Post1"}]})";
    // The override goes through Fence into Post: Post1 is the name Fence gives its instance, and
    // Look is an object of Post itself.
    std::ofstream(assets / "LevelsNew/Yard.json")
        << R"({"children": [{"instance": "pieces/Fence", "set": {"Post1/Look/Sampler.colour": "#000000"}}]})";
    const std::string yard = (assets.Path() / "LevelsNew/Yard.json").generic_string();
    // Both pieces are valid at this stage, so the one problem must belong to Yard, whose override
    // names a field Sampler lacks.
    std::vector<ContentProblem> problems = ValidateAssets(assets.Path());
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].ToString(),
              yard + ": /children/0/set/Post1~1Look~1Sampler.colour: Sampler has no field 'colour'");

    // The fault moves to the innermost piece, and Yard loses its bad override, so whatever is
    // reported now stems from Post.
    std::ofstream(assets / "pieces/Post.json", std::ios::trunc)
        << R"({"children": [{"name": "Look", "components": [{"type": "Sampler", "count": "x"}]}]})";
    std::ofstream(assets / "LevelsNew/Yard.json", std::ios::trunc) << R"({"children": [{"instance": "pieces/Fence"}]})";
    // The second run has to see the rewritten files; results kept from the first would repeat the
    // old problem.
    problems = ValidateAssets(assets.Path());
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(p.ToString());
    // The piece's own problem, once per file that reads through it.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         yard + ": /children/0/instance: template 'pieces/Fence' could not be loaded (see " +
                             (assets.Path() / "pieces/Fence.json").generic_string() + ")",
                         (assets.Path() / "pieces/Fence.json").generic_string() +
                             ": /children/0/instance: template 'pieces/Post' could not be loaded (see " +
                             (assets.Path() / "pieces/Post.json").generic_string() + ")",
                         (assets.Path() / "pieces/Post.json").generic_string() +
                             ": /children/0/components/0/count: expected a number",
                     }));
}

}  // namespace
}  // namespace qf::testing
