// The asset check: every problem of a folder is listed as file, JSON path and message, the
// command's exit code tells whether there was any, and the check leaves nothing behind.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/content/ContentTestTypes.h"

namespace qf::testing {
namespace {

// Runs the asset check over fixture folders with known content and compares both the returned
// problem list and the command's printed text and exit code. The fixture registers a validator for
// the animators folder before each test and replaces it with null afterwards, so that it does not
// carry over into later tests. The broken folder gives the exact list and totals, the assets
// folder the result without problems. The last test uses no fixture and starts with no engine
// alive.
class ValidationTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // Stands in for the animation service's own reader of its folder.
        RegisterValidator("animators", [](const std::filesystem::path& file) {
            // Gives the same answer for whatever file it is handed, without opening it, so the
            // Hero.json entry expected below does not depend on that file's content.
            return std::vector<ContentProblem>{{file.generic_string(), "/states", "a controller needs a state"}};
        });
    }
    void TearDown() override {
        RegisterValidator("animators", nullptr);
        ContentTest::TearDown();
    }
    static std::filesystem::path Broken() { return ContentFixtures() / "broken"; }
    static std::string File(const std::string& relative) { return (Broken() / relative).generic_string(); }

    static std::vector<std::string> Lines(const std::vector<ContentProblem>& problems) {
        std::vector<std::string> lines;
        for (const ContentProblem& p : problems) lines.push_back(p.ToString());
        return lines;
    }
};

TEST_F(ValidationTest, ListsEveryProblemOfTheFolderInFileOrder) {
    // The comparison covers order as well as text. Folders come in byte order, which puts the
    // capital L of LevelsNew before animators. Inside UsesDangling.json the unknown type of
    // component 1 precedes the partner of component 0, so entries within one file do not simply
    // follow their JSON paths.
    const std::vector<std::string> expected = {
        File("LevelsNew/Malformed.json") +
            ": /: not valid JSON at line 3, column 38: syntax error while parsing object key - unexpected '}'; "
            "expected string literal",
        File("LevelsNew/WrongType.json") + ": /children/0/components/0/enabled: expected true or false",
        File("LevelsNew/WrongType.json") +
            ": /components/0/difficulty: 'Hardest' is not one of Easy, Medium, Hard, Tutorial",
        File("animators/Hero.json") + ": /states: a controller needs a state",
        File("config/bad.json") +
            ": /: not valid JSON at line 2, column 15: syntax error while parsing value - invalid literal; last "
            "read: '\"music\": tru '",
        File("prefabs/Dangling.json") + ": /components/0/weapon: no object 'Hand/Sword' in this template",
        File("prefabs/Dangling.json") + ": /components/0/mystery: Creature has no field 'mystery'",
        File("prefabs/UsesDangling.json") + ": /components/1/type: unknown component type 'Spaceship'",
        File("prefabs/UsesDangling.json") +
            ": /components/0/partner: template 'prefabs/Dangling' could not be loaded (see " +
            File("prefabs/Dangling.json") + ")",
    };
    EXPECT_EQ(Lines(ValidateAssets(Broken())), expected);
}

TEST_F(ValidationTest, CommandPrintsEachProblemAndFailsWhenThereIsAny) {
    std::ostringstream out;
    EXPECT_EQ(RunContentValidation(Broken(), out), 1);
    const std::string text = out.str();
    EXPECT_NE(text.find(File("config/bad.json") + ": /: not valid JSON at line 2, column 15"), std::string::npos);
    // Malformed, Hero and bad have one problem each, WrongType, Dangling and UsesDangling two
    // each: 3 + 6 = 9 in six files.
    EXPECT_NE(text.find("content: 9 problems in 6 files\n"), std::string::npos);

    std::ostringstream clean;
    EXPECT_EQ(RunContentValidation(ContentFixtures() / "assets", clean), 0);
    EXPECT_EQ(clean.str(), "content: no problems in " + (ContentFixtures() / "assets").generic_string() + "\n");
}

TEST_F(ValidationTest, LeavesNoTemplateBehindAndDoesNotTouchTheGamesTemplates) {
    TemplateResult goblin = Resources::Load("prefabs/Goblin");
    ASSERT_TRUE(goblin) << goblin.Error();
    // Counted after the goblin is loaded, so that objects made by that load are not blamed on the
    // check.
    const size_t objectsBefore = engine->ObjectCount();
    EXPECT_TRUE(ValidateAssets(ContentFixtures() / "assets").empty());
    EXPECT_EQ(engine->ObjectCount(), objectsBefore);
    EXPECT_EQ(Resources::Load("prefabs/Goblin").Get(), goblin.Get());
}

TEST_F(ValidationTest, ANumberBeyondTheRangeOfAFloatFailsTheCheck) {
    TempDir assets;
    std::filesystem::create_directories(assets.Path() / "LevelsNew");
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38. The unnamed stream
    // dies at the end of this statement, which closes the file before the check reads it.
    std::ofstream(assets / "LevelsNew/Far.json") << R"({"children": [{"name": "Mark", "position": [2, 0, 1e39]}]})";
    std::ostringstream out;
    EXPECT_EQ(RunContentValidation(assets.Path(), out), 1);
    EXPECT_NE(out.str().find((assets.Path() / "LevelsNew/Far.json").generic_string() +
                             ": /children/0/position/2: the number 1e+39 is beyond the range of a float"),
              std::string::npos)
        << out.str();
}

TEST_F(ValidationTest, MissingFolderIsAProblem) {
    std::vector<ContentProblem> problems = ValidateAssets(Broken() / "nowhere");
    // A missing folder must not pass as an empty one without problems.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].message, "no assets folder here");
}

TEST(ValidationWithoutEngineTest, RunsInAnEngineOfItsOwn) {
    // No fixture has run here, so the component types are registered by hand.
    RegisterContentTestTypes();
    EXPECT_FALSE(Engine::Exists());
    EXPECT_TRUE(ValidateAssets(ContentFixtures() / "assets").empty());
    EXPECT_FALSE(Engine::Exists());
}

}  // namespace
}  // namespace qf::testing
