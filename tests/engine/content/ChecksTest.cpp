// Checks a component type declares in its Reflect: run once every field of a template is set,
// they name the file, the object and the field, and a template that fails one is not built.
#include <gtest/gtest.h>

#include "tests/engine/content/ContentTestTypes.h"

namespace qf::testing {
namespace {

// A launcher that needs a muzzle beside it and a speed above 0; a derived one inherits both.
class Launcher : public Component {
    QF_COMPONENT(Launcher)
public:
    static void Reflect(TypeBuilder<Launcher>& t) {
        t.Field("muzzle", &Launcher::muzzle)
            .Field("speed", &Launcher::speed)
            .Check("muzzle", [](const Launcher& l) { return l.muzzle ? std::string() : std::string("needs a muzzle"); })
            .Check("speed", [](const Launcher& l) {
                return l.speed > 0 ? std::string() : std::string("needs a speed above 0");
            });
    }
    Handle<Transform> muzzle;
    float speed = 1;
};
class Crossbow : public Launcher {
    QF_COMPONENT(Crossbow)
public:
    static void Reflect(TypeBuilder<Crossbow>& t) { t.Base<Launcher>(); }
};

class ChecksTest : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        ComponentTypes::Register<Launcher>();
        ComponentTypes::Register<Crossbow>();
    }
};

TEST_F(ChecksTest, AReferenceToALaterChildPassesTheCheck) {
    TemplateResult t = Resources::LoadFromText(
        R"({"name": "Archer", "components": [{"type": "Launcher", "muzzle": "Muzzle", "speed": 3}],
            "children": [{"name": "Muzzle"}]})",
        "archer.json");
    EXPECT_TRUE(t) << t.Error();
}

TEST_F(ChecksTest, AFailedCheckNamesFileObjectAndFieldAndTheTemplateIsNotBuilt) {
    struct Case {
        const char* json;
        const char* path;
        const char* message;
    };
    for (Case c : {Case{R"({"name": "Archer", "components": [{"type": "Launcher"}]})", "/components/0/muzzle",
                        "Archer: needs a muzzle"},
                   Case{R"({"name": "Archer", "children": [{"name": "Muzzle"}, {"name": "Bow", "components":
                            [{"type": "Crossbow", "muzzle": "Muzzle", "speed": 0}]}]})",
                        "/children/1/components/0/speed", "Bow: needs a speed above 0"}}) {
        TemplateResult t = Resources::LoadFromText(c.json, "archer.json");
        EXPECT_FALSE(t);
        ASSERT_EQ(t.problems.size(), 1u) << t.Error();
        EXPECT_EQ(t.problems[0].file, "archer.json");
        EXPECT_EQ(t.problems[0].path, c.path);
        EXPECT_EQ(t.problems[0].message, c.message);
    }
}

}  // namespace
}  // namespace qf::testing
