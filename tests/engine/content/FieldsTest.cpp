// Field kinds: every kind a template can set reads back as written, and fields it leaves out
// keep their initial values; methods declared with the fields are callable by name.
#include <gtest/gtest.h>

#include <functional>

#include "tests/engine/content/ContentTestTypes.h"

namespace qf::testing {
namespace {

// Loads small templates built around a Sampler and compares its members with the JSON they came
// from. Most field kinds are rows of one table: a row's text goes into a fixed template, and its
// check receives the resulting component and the template's root. Further tests instantiate a
// template and call methods by name, through event bindings, directly or after a delay, to see
// that the copy and not the template is affected. The rest covers creating types by name, layers,
// curves and records read without a template.
class FieldsTest : public ContentTest {
protected:
    // A template whose root carries one Sampler with `fields`, and a child Body with a child Bow.
    Sampler* LoadSampler(const std::string& fields) {
        // The text is spliced in right after the type, so it must be one or more complete pairs
        // without a comma at either end, such as "count": 3. Body and Body/Bow exist for the
        // fields that refer to objects by path.
        result = Resources::LoadFromText(R"({"name": "S", "components": [{"type": "Sampler", )" + fields +
                                             R"(}], "children": [{"name": "Body", "children": [{"name": "Bow"}]}]})",
                                         "sampler.json");
        // The pointer leads to the template's own component, not to a copy. When loading fails it
        // is null, and the reason is in result.
        return result ? result.Get()->GetComponent<Sampler>() : nullptr;
    }
    // Kept in the fixture so that a test can still reach the error text or the root after
    // LoadSampler returns. Every load replaces it, so read what you need before the next one.
    TemplateResult result;
};

// One row of the table: a label for failure messages, the field text for LoadSampler and the check
// to run on the result.
struct FieldCase {
    const char* name;
    const char* json;
    // The root is passed along because checks of references compare with objects found beneath it.
    std::function<void(const Sampler&, const GameObject& root)> check;
};

// Rotated vectors carry rounding errors, so the axes are compared with a tolerance.
void Near(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

// Some values are picked for their edge: 9000000000 does not fit the 2147483647 of a 32-bit int,
// and the hex pair 80 is 128, hence 128 / 255. A turn of 90 degrees about y takes forward to
// right. Rows that share a field do not affect one another, as each loads its own template.
const FieldCase kFieldCases[] = {
    {"int", R"("count": -12)", [](auto& s, auto&) { EXPECT_EQ(s.count, -12); }},
    {"int written with a zero fraction", R"("count": 3.0)", [](auto& s, auto&) { EXPECT_EQ(s.count, 3); }},
    {"64-bit int", R"("big": 9000000000)", [](auto& s, auto&) { EXPECT_EQ(s.big, 9000000000LL); }},
    {"float", R"("speed": 2.25)", [](auto& s, auto&) { EXPECT_FLOAT_EQ(s.speed, 2.25f); }},
    {"float from a whole number", R"("speed": 4)", [](auto& s, auto&) { EXPECT_FLOAT_EQ(s.speed, 4.0f); }},
    {"double", R"("precise": 0.1234567891)", [](auto& s, auto&) { EXPECT_DOUBLE_EQ(s.precise, 0.1234567891); }},
    {"bool", R"("flag": true)", [](auto& s, auto&) { EXPECT_TRUE(s.flag); }},
    {"string", R"("label": "Gate Ö")", [](auto& s, auto&) { EXPECT_EQ(s.label, "Gate Ö"); }},
    {"enumeration by name", R"("kind": "Herculus")", [](auto& s, auto&) { EXPECT_EQ(s.kind, Kind::Herculus); }},
    {"enumeration by number", R"("kind": 1)", [](auto& s, auto&) { EXPECT_EQ(s.kind, Kind::Valkyr); }},
    {"list of enumerations, names and numbers mixed", R"("kinds": ["Valkyr", 0, "Herculus"])",
     [](auto& s, auto&) {
         // The number 0 stands for Goblin, the first value declared. The extra parentheses keep
         // the commas of the list from splitting the macro's arguments.
         EXPECT_EQ(s.kinds, (std::vector{Kind::Valkyr, Kind::Goblin, Kind::Herculus}));
     }},
    {"enumeration read by number only", R"("slot": 200)",
     [](auto& s, auto&) { EXPECT_EQ(static_cast<int>(s.slot), 200); }},
    {"Vector2", R"("v2": [1.5, -2])", [](auto& s, auto&) { EXPECT_EQ(s.v2, Vector2(1.5f, -2)); }},
    {"Vector3 as a list", R"("v3": [1, 2, 3])", [](auto& s, auto&) { EXPECT_EQ(s.v3, Vector3(1, 2, 3)); }},
    {"Vector3 by axis, missing axes 0", R"("v3": {"x": 4, "z": 6})",
     [](auto& s, auto&) { EXPECT_EQ(s.v3, Vector3(4, 0, 6)); }},
    {"Vector4", R"("v4": [1, 2, 3, 4])", [](auto& s, auto&) { EXPECT_EQ(s.v4, Vector4(1, 2, 3, 4)); }},
    {"colour as a list of three, opaque", R"("tint": [0.25, 0.5, 1])",
     [](auto& s, auto&) { EXPECT_EQ(s.tint, Color(0.25f, 0.5f, 1, 1)); }},
    {"colour as a list of four", R"("tint": [1, 0, 0, 0.5])",
     [](auto& s, auto&) { EXPECT_EQ(s.tint, Color(1, 0, 0, 0.5f)); }},
    {"colour by channel", R"("tint": {"r": 0, "g": 1, "b": 0})",
     [](auto& s, auto&) { EXPECT_EQ(s.tint, Color(0, 1, 0, 1)); }},
    {"colour as #RRGGBB", R"("tint": "#FF0080")",
     [](auto& s, auto&) { EXPECT_EQ(s.tint, Color(1, 0, 128 / 255.0f, 1)); }},
    {"colour as #RRGGBBAA", R"("tint": "#00ff0000")", [](auto& s, auto&) { EXPECT_EQ(s.tint, Color(0, 1, 0, 0)); }},
    {"rotation as Euler degrees", R"("turn": [0, 90, 0])",
     [](auto& s, auto&) { Near(s.turn * math::Forward(), math::Right()); }},
    {"list of numbers", R"("numbers": [3, 1, 2])",
     [](auto& s, auto&) {
         // The values are not in rising order, so a list that was sorted on the way would fail.
         EXPECT_EQ(s.numbers, (std::vector{3, 1, 2}));
     }},
    {"empty list", R"("numbers": [])", [](auto& s, auto&) { EXPECT_TRUE(s.numbers.empty()); }},
    {"nested record", R"("spawn": {"difficulty": "Hard", "health": 90, "mark": "Body"})",
     [](auto& s, auto& root) {
         EXPECT_EQ(s.spawn.difficulty, Difficulty::Hard);
         EXPECT_EQ(s.spawn.health, 90);
         // The mark sits inside a nested record, yet its path still starts at the object that
         // carries the component.
         EXPECT_EQ(s.spawn.mark.Get(), root.transform->Find("Body"));
     }},
    {"list of records, unwritten fields at their initial values",
     R"("spawnList": [{"difficulty": 1}, {"health": 5, "points": ["Body", "Body/Bow"]}])",
     [](auto& s, auto& root) {
         ASSERT_EQ(s.spawnList.size(), 2u);
         // Written as 1, which is Medium because Easy is 0.
         EXPECT_EQ(s.spawnList[0].difficulty, Difficulty::Medium);
         // The first entry writes no health, so it keeps the 40 that Spawn starts with: a record
         // in a list begins from its own initial values, not from zeros.
         EXPECT_EQ(s.spawnList[0].health, 40);
         EXPECT_EQ(s.spawnList[1].difficulty, Difficulty::Easy);
         ASSERT_EQ(s.spawnList[1].points.size(), 2u);
         // Slashes in a path step down through children, here from the root to Body and then to
         // Bow.
         EXPECT_EQ(s.spawnList[1].points[1].Get(), root.transform->Find("Body/Bow"));
     }},
    {"object by path", R"("part": "Body/Bow")",
     [](auto& s, auto& root) { EXPECT_EQ(s.part.Get(), root.transform->Find("Body/Bow")->gameObject); }},
    {"the root as \"\"", R"("part": "")", [](auto& s, auto& root) { EXPECT_EQ(s.part.Get(), &root); }},
    {"the root as \".\"", R"("part": ".")", [](auto& s, auto& root) { EXPECT_EQ(s.part.Get(), &root); }},
    {"no object", R"("part": null)", [](auto& s, auto&) { EXPECT_FALSE(s.part); }},
    {"component by path", R"("self": "")", [](auto& s, auto&) { EXPECT_EQ(s.self.Get(), &s); }},
    {"transform by path", R"("partTransform": "Body")",
     [](auto& s, auto& root) { EXPECT_EQ(s.partTransform.Get(), root.transform->Find("Body")); }},
    {"another template by resource path", R"("other": "prefabs/Goblin")",
     [](auto& s, auto&) {
         ASSERT_TRUE(s.other);
         EXPECT_EQ(s.other.Path(), "prefabs/Goblin");
         // Comparing pointers shows that the reference and a direct load of the same path give the
         // same template, not two equal ones.
         EXPECT_EQ(s.other.Get(), Resources::Load("prefabs/Goblin").Get());
     }},
    {"no template", R"("other": null)", [](auto& s, auto&) { EXPECT_FALSE(s.other); }},
    {"curve, smooth through its keys", R"("curve": [[0, 0], [0.5, 1], [1, 0]])",
     [](auto& s, auto&) {
         EXPECT_FLOAT_EQ(s.curve.Evaluate(0.5f), 1);
         // On the straight line from (0, 0) to (0.5, 1) the value at 0.25 is 0.5, which is what
         // the linear case below expects.
         EXPECT_GT(s.curve.Evaluate(0.25f), 0.5f);  // an arc, above the straight line
         EXPECT_FLOAT_EQ(s.curve.Evaluate(1), 0);
     }},
    {"curve with straight segments", R"("curve": {"keys": [[0, 0], [0.5, 1], [1, 0]], "tangents": "linear"})",
     [](auto& s, auto&) { EXPECT_NEAR(s.curve.Evaluate(0.25f), 0.5f, 1e-5f); }},
    {"curve keys with their own tangents",
     R"("curve": [{"time": 0, "value": 0, "outTangent": 0}, {"time": 1, "value": 1, "inTangent": 0}])",
     [](auto& s, auto&) {
         // A cubic with zero slope at both ends follows 3t^2 - 2t^3, which is 0.5 at the middle
         // and 0.028 at t = 0.1, well under the straight line's 0.1.
         EXPECT_NEAR(s.curve.Evaluate(0.5f), 0.5f, 1e-5f);
         EXPECT_LT(s.curve.Evaluate(0.1f), 0.1f);  // eases in
     }},
    {"sprite, texture, clip and material by name",
     R"("sprite": "Coin", "texture": "Floor2", "clip": "Victory", "material": "FloorAndWall")",
     [](auto& s, auto&) {
         // The references are compared by name alone, so this row says nothing about the assets
         // behind them.
         EXPECT_EQ(s.sprite.name, "Coin");
         EXPECT_EQ(s.texture.name, "Floor2");
         EXPECT_EQ(s.clip.name, "Victory");
         EXPECT_EQ(s.material.name, "FloorAndWall");
     }},
    {"event binding with a constant argument",
     R"("onClick": [{"target": "", "component": "Sampler", "method": "Set", "argument": 4}])",
     [](auto& s, auto& root) {
         ASSERT_EQ(s.onClick.bindings.size(), 1u);
         // An empty target path means the root, as it does for object fields.
         EXPECT_EQ(s.onClick.bindings[0].target.Get(), &root);
         EXPECT_EQ(s.onClick.bindings[0].method, "Set");
         // The argument can hold several types. std::get throws if the 4 was stored as anything
         // but an int, so this checks the type as well as the value.
         EXPECT_EQ(std::get<int>(s.onClick.bindings[0].argument), 4);
     }},
};

TEST_F(FieldsTest, EveryFieldKindReadsBackAsWritten) {
    for (const FieldCase& c : kFieldCases) {
        // Adds the row's label to each failure inside the loop, since they would otherwise all
        // point at the same line.
        SCOPED_TRACE(c.name);
        Sampler* s = LoadSampler(c.json);
        // A template that does not load ends the whole test here, because the checks need a
        // Sampler. A failed check does not end it: the rows after it still run.
        ASSERT_TRUE(s) << result.Error();
        c.check(*s, *result.Get());
    }
}

TEST_F(FieldsTest, FieldsLeftOutKeepTheirInitialValues) {
    Sampler* s = LoadSampler(R"("speed": 3)");
    ASSERT_TRUE(s) << result.Error();
    EXPECT_EQ(s->count, 7);
    EXPECT_EQ(s->label, "initial");
    // Sampler gives tint no value of its own, so white is what a Color starts as.
    EXPECT_EQ(s->tint, Color::White());
    EXPECT_FLOAT_EQ(s->speed, 3);
}

TEST_F(FieldsTest, AuthoredBindingsCallTheNamedMethodOfTheInstantiatedCopy) {
    // The first binding leaves its target out and the second writes "."; both must end up at the
    // object that carries the event.
    Sampler* s = LoadSampler(R"("onClick": [{"component": "Sampler", "method": "Ping"},
                                            {"target": ".", "component": "Sampler", "method": "Set", "argument": 9}],
                                "onValue": [{"component": "Sampler", "method": "Take", "passValue": true}])");
    ASSERT_TRUE(s) << result.Error();
    // The bindings were resolved inside the template, so the copy's handles have to lead to the
    // copy for the calls below to reach it.
    GameObject* copy = engine->Instantiate(*result.Get());
    Sampler* live = copy->GetComponent<Sampler>();
    live->onClick.Invoke();
    // With passValue set, Take receives the 0.75 given to Invoke and not a constant from the JSON.
    live->onValue.Invoke(0.75f);
    EXPECT_EQ(live->pings, 1);
    EXPECT_EQ(live->lastSetting, 9);
    EXPECT_FLOAT_EQ(live->lastValue, 0.75f);
    EXPECT_EQ(s->pings, 0);  // the template's own component is left alone
}

TEST_F(FieldsTest, DerivedTypeSetsAndCallsWhatItsBaseDeclares) {
    result = Resources::LoadFromText(R"({"components": [{"type": "Creature", "health": 25, "kind": "Valkyr",
                                                          "weapon": "", "speed": 3.5}]})",
                                     "creature.json");
    ASSERT_TRUE(result) << result.Error();
    // The field is declared by CreatureBase but is found under the derived type's name.
    EXPECT_TRUE(ComponentTypes::HasField("Creature", "health"));
    GameObject* copy = engine->Instantiate(*result.Get());
    auto* creature = copy->GetComponent<Creature>();
    EXPECT_EQ(creature->health, 25);
    EXPECT_EQ(creature->kind, Kind::Valkyr);
    // The template wrote "" for its own root. In the copy the handle must lead to the copy, or
    // every instance would share the template's object.
    EXPECT_EQ(creature->weapon.Get(), copy);
    EXPECT_FLOAT_EQ(creature->speed, 3.5f);

    // Hit is inherited and found by name; 25 - 5 leaves 20.
    EXPECT_TRUE(Methods::Call(*creature, "Hit", 5));
    EXPECT_EQ(creature->health, 20);
    creature->Invoke("Roar", 0.5f);
    // The call was set for 0.5 seconds from now, so running 0.6 seconds takes the engine past it.
    Seconds(0.6f);
    EXPECT_TRUE(creature->roared);
}

TEST_F(FieldsTest, ComponentTypesAreCreatedByName) {
    std::unique_ptr<Component> made = ComponentTypes::Create("Creature");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->TypeName(), "Creature");
    // An unknown name gives null and does not throw, so callers have to test the result.
    EXPECT_EQ(ComponentTypes::Create("Spaceship"), nullptr);
    // Registering Creature does not register its base, so templates cannot create a bare
    // CreatureBase.
    EXPECT_FALSE(ComponentTypes::Has("CreatureBase"));
}

TEST_F(FieldsTest, LayersAreReadByNameOrNumber) {
    // The name has to be defined before the template that uses it is loaded.
    Layers::Define("Rubble", 9);
    result =
        Resources::LoadFromText(R"({"layer": "Rubble", "children": [{"name": "Piece", "layer": 4}]})", "door.json");
    ASSERT_TRUE(result) << result.Error();
    EXPECT_EQ(result.Get()->layer, 9);
    EXPECT_EQ(result.Get()->transform->Find("Piece")->gameObject->layer, 4);
    EXPECT_EQ(Layers::LayerToName(9), "Rubble");
    // Door is known without a Define in this test, unlike Rubble.
    EXPECT_EQ(Layers::NameToLayer("Door"), Layers::Door);
}

TEST(CurveTest, HoldsItsEndsAndAnEmptyCurveIsZero) {
    // The line runs from 2 at time 0 to 4 at time 1, so halfway it is 3. Times outside that range
    // give the nearer end, not a value further along the line.
    Curve c = Curve::Linear(2, 4);
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 2);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 3);
    EXPECT_FLOAT_EQ(c.Evaluate(7), 4);
    // A curve without keys has no end to hold, so it gives 0.
    EXPECT_FLOAT_EQ(Curve().Evaluate(0.3f), 0);
}

TEST(RecordFileTest, SettingsFileReadsIntoARecord) {
    Tuning tuning;
    // Reads into an existing record and returns the problems; an empty list means that everything
    // was read.
    std::vector<ContentProblem> problems = ReadRecordFile(ContentFixtures() / "assets/config/settings.json", tuning);
    EXPECT_TRUE(problems.empty());
    EXPECT_FLOAT_EQ(tuning.volume, 0.5f);
    EXPECT_EQ(tuning.difficulty, Difficulty::Hard);
    EXPECT_EQ(tuning.levels, (std::vector<std::string>{"Level1", "Level2"}));

    problems = ReadRecordText(R"({"volume": "loud"})", "tuning.json", tuning);
    ASSERT_EQ(problems.size(), 1u);
    // The text joins the source name, the path of the field and the message, in that order.
    EXPECT_EQ(problems[0].ToString(), "tuning.json: /volume: expected a number");
}

}  // namespace
}  // namespace qf::testing
