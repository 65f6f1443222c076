// Animators authored in templates, and the check of controller files by content validation.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "tests/support/EngineTest.h"

namespace qf {
namespace {

// Stands in for the hook types that the controllers name, with one known field. Any other field
// name is refused, which is what lets the validation test below get a problem reported for
// "power".
class CountingHook : public StateHook {
public:
    float attackTime = 0;
    // The name is compared first, so a field with another name leaves attackTime untouched and
    // returns false.
    bool SetField(std::string_view name, const MethodArg& value) override {
        return name == "attackTime" && ReadField(value, attackTime);
    }
};

// Listed before the animator in a template, it sets a parameter in its created call, as an
// enemy's AI tells its animator it is alive.
class EagerArcher : public Component {
    QF_COMPONENT(EagerArcher)
public:
    void Awake() override {
        // The animator comes later in the template's component list, so this lookup works if the
        // object's components exist before the first created call. The pointer is used straight
        // away: the object must carry an Animator.
        auto* animator = GetComponent<Animator>();
        // Asked before the two sets below, so it tells whether the controller's parameters were
        // already there when this call came.
        foundParameter = animator->HasParameter("isAttacking");
        animator->SetBool("isAttacking", true);
        animator->SetInteger("Combo", 2);
    }
    bool foundParameter = false;
};

class AnimatorContentTest : public testing::EngineTest {
protected:
    // Types must be registered before a template or controller that names them is loaded. The
    // assets root moves to the fixtures, so "animators/Archer" in the templates below resolves to
    // the fixture controller.
    void SetUp() override {
        RegisterAnimationTypes();
        ComponentTypes::Register<EagerArcher>();
        // One class serves under both names: these tests need the names to resolve, not the
        // behaviour behind them.
        StateHooks::Register<CountingHook>("RecordingHook");
        StateHooks::Register<CountingHook>("VolleyHook");
        Resources::SetAssetsRoot(testing::FixturesDir());
    }
    // The assets root is static and outlives the test, so it is put back here; otherwise later
    // tests in the same process would load from the fixtures.
    void TearDown() override {
        Resources::SetAssetsRoot(Resources::DefaultAssetsRoot());
        EngineTest::TearDown();
    }
    // Puts a controller file into the temporary folder. Creating the directory again is harmless,
    // and the unnamed stream closes at the end of its statement, so the file is complete when
    // validation reads it.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(assets.Path() / "animators");
        std::ofstream(assets.Path() / "animators" / name) << text;
    }
    // Separate from the assets root set above: it holds just what a test writes, so the problems
    // reported can be counted exactly.
    testing::TempDir assets;
};

TEST_F(AnimatorContentTest, TemplateNamesItsControllerByResourcePath) {
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Archer", "components": [{"type": "Animator", "controller": "animators/Archer",
            "updateMode": "UnscaledTime"}]})",
        "archer.json");
    ASSERT_TRUE(result) << result.Error();
    GameObject* archer = engine->Instantiate(*result.Get());
    Animator* animator = archer->GetComponent<Animator>();
    ASSERT_NE(animator->GetController(), nullptr);
    EXPECT_EQ(animator->updateMode, Animator::UpdateMode::UnscaledTime);
    animator->SetBool("isAttacking", true);
    // One frame is enough for the parameter to carry the animator out of its first state and into
    // Attack.
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Attack"));
}

TEST_F(AnimatorContentTest, InactiveCopyOfATemplateHasItsParametersAtOnce) {
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Goblin", "active": false,
            "components": [{"type": "Animator", "controller": "animators/Archer"}]})",
        "goblin.json");
    ASSERT_TRUE(result) << result.Error();
    GameObject* goblin = engine->Instantiate(*result.Get());
    // No frame has run and the object is inactive, so the parameters and their defaults must come
    // from the instantiation itself.
    Animator* animator = goblin->GetComponent<Animator>();
    EXPECT_TRUE(animator->HasParameter("isAttacking"));
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1) << "authored default";
    animator->SetBool("isAttacking", true);
    EXPECT_TRUE(animator->GetBool("isAttacking"));
    EXPECT_FALSE(PlatformLog::Contains("no parameter"));
    goblin->SetActive(true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Attack")) << "the set made while inactive was kept";
}

TEST_F(AnimatorContentTest, ComponentBeforeTheAnimatorSetsParametersInItsCreatedCall) {
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Goblin", "components": [{"type": "EagerArcher"},
            {"type": "Animator", "controller": "animators/Archer"}]})",
        "goblin.json");
    ASSERT_TRUE(result) << result.Error();
    GameObject* goblin = engine->Instantiate(*result.Get());
    auto* animator = goblin->GetComponent<Animator>();
    EXPECT_TRUE(goblin->GetComponent<EagerArcher>()->foundParameter);
    EXPECT_TRUE(animator->GetBool("isAttacking"));
    EXPECT_EQ(animator->GetInteger("Combo"), 2);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Attack"));
    // Checked again after the frame, because starting the animator must not put Combo back to its
    // default over the 2 set in the created call.
    EXPECT_EQ(animator->GetInteger("Combo"), 2) << "enabling the animator keeps what was set";
}

TEST_F(AnimatorContentTest, SettingAParameterTheControllerLacksNamesObjectAndParameter) {
    TemplateResult result = Resources::LoadFromText(
        R"({"name": "Goblin", "active": false,
            "components": [{"type": "Animator", "controller": "animators/Archer"}]})",
        "goblin.json");
    ASSERT_TRUE(result) << result.Error();
    GameObject* goblin = engine->Instantiate(*result.Get());
    // Renamed after the copy is made, so the log line can match only if it takes the object's
    // present name and not the template's "Goblin".
    goblin->name = "Goblin 3";
    auto* animator = goblin->GetComponent<Animator>();
    animator->SetBool("IsHitted", true);
    // The same set repeated on purpose: the counts of 1 below show that the second one adds no
    // line to the log.
    animator->SetBool("IsHitted", true);
    EXPECT_FALSE(animator->HasParameter("IsHitted"));
    EXPECT_EQ(PlatformLog::Count("no parameter 'IsHitted'"), 1u);
    EXPECT_EQ(PlatformLog::Count("'Goblin 3'"), 1u) << "the line names the object";
}

TEST_F(AnimatorContentTest, BadControllerReferenceIsATemplateProblem) {
    struct Case {
        const char* controller;
        const char* message;
    } cases[] = {{R"("animators/Missing")", "cannot be read"},
                 {R"("../animators/Archer")", "stays inside the assets folder"},
                 {"3", "expected the resource path of a controller"}};
    // The controller text is pasted into the JSON as it stands, so the two paths carry their own
    // quotes while 3 arrives as a number. The error must point at the field inside the template as
    // well as give the reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        TemplateResult result = Resources::LoadFromText(
            std::string(R"({"components": [{"type": "Animator", "controller": )") + c.controller + "}]}", "enemy.json");
        EXPECT_FALSE(result);
        EXPECT_NE(result.Error().find("/components/0/controller"), std::string::npos) << result.Error();
        EXPECT_NE(result.Error().find(c.message), std::string::npos) << result.Error();
    }
}

// Good.json adds no problem, which proves that a registered hook with a known field passes.
// Broken.json has an exit time, so the missing state "Run" is its single fault. Hooks.json has two
// faults in one list: the unknown type at index 0 must not stop the check of index 1.
TEST_F(AnimatorContentTest, ValidationReportsBrokenControllersAndUnknownHooks) {
    Write("Good.json",
          R"({"states": [{"name": "Idle", "hooks": [{"type": "VolleyHook", "fields": {"attackTime": 0.7}}]}]})");
    Write("Broken.json", R"({"states": [{"name": "Idle", "transitions": [{"to": "Run", "exitTime": 1}]}]})");
    Write(
        "Hooks.json",
        R"({"states": [{"name": "Idle", "hooks": [{"type": "GhostHook"}, {"type": "VolleyHook", "fields": {"power": 2}}]}]})");
    std::vector<ContentProblem> problems = ValidateAssets(assets.Path());
    std::vector<std::string> lines;
    for (const ContentProblem& p : problems) lines.push_back(p.ToString());
    // An ASSERT, because the lines are indexed below. The order is part of the expectation too:
    // Broken.json comes before Hooks.json, and problems within a file follow the order of its
    // hooks.
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_NE(lines[0].find("Broken.json: /states/0/transitions/0/to: no state named \"Run\""), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("Hooks.json: /states/0/hooks/0/type: no hook type named \"GhostHook\""), std::string::npos)
        << lines[1];
    EXPECT_NE(lines[2].find("Hooks.json: /states/0/hooks/1/fields/power"), std::string::npos) << lines[2];
}

}  // namespace
}  // namespace qf
