// Screen elements written in templates: layout, images, texts and controls by field name,
// authored click bindings that run on a tap, and problems that name the broken field.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Content.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/FieldProblems.h"

namespace qf::testing {
namespace {

// What an authored click binding calls.
class Score : public Component {
    QF_COMPONENT(Score)
public:
    int points = 0;
    void Add(int n) { points += n; }
    // The name given here is what a template's "method" is matched against: "Add" in kPanel finds
    // it, while "Ad" in the broken-field test doesn't.
    static void Reflect(TypeBuilder<Score>& t) { t.Method("Add", &Score::Add); }
};

class UiTemplateTest : public UiTest {
protected:
    // Templates name their components by type, so the UI types and Score are registered before a
    // test reads its first template.
    UiTemplateTest() {
        RegisterUiTypes();
        ComponentTypes::Register<Score>();
    }
    // `path` runs from `root` through child names, as in "Stick/Ring/Knob". It must exist, because
    // the result of Find is used without a check.
    GameObject* Part(GameObject* root, const char* path) { return root->transform->Find(path)->gameObject; }
};

// Two values lie outside their range on purpose: the slider's 14 with a maximum of 10, and the
// fillAmount of 1.5. References such as "Stick/Ring/Knob" are paths from the panel's root, not
// from the object that holds them. Score sits on the root while the button that calls it is on a
// child.
constexpr const char* kPanel = R"({"name": "Panel", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
    {"type": "Score"}], "children": [
    {"name": "Play", "position": [0, -300, 0], "components": [
        {"type": "RectTransform", "sizeDelta": [300, 120], "pivot": [0.5, 0]},
        {"type": "Image", "sprite": "RoundedRect", "color": "#FFCC00"},
        {"type": "Button", "onClick": [{"component": "Score", "method": "Add", "argument": 3}]}]},
    {"name": "Title", "components": [
        {"type": "Text", "text": "Level 3", "fontSize": 72, "alignment": "UpperLeft", "color": [1, 1, 1]}]},
    {"name": "Health", "components": [
        {"type": "Slider", "minValue": 0, "maxValue": 10, "wholeNumbers": true, "value": 14,
         "interactable": false, "fillRect": "Health/Fill"},
        {"type": "Image", "imageType": "Filled", "fillMethod": "Radial360", "fillOrigin": 2,
         "fillClockwise": false, "fillAmount": 1.5, "raycastTarget": false}],
     "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
    {"name": "Stick", "components": [
        {"type": "Joystick", "handleRange": 90, "deadZone": 0.1, "hideWhenReleased": true,
         "background": "Stick/Ring", "handle": "Stick/Ring/Knob"}],
     "children": [{"name": "Ring", "components": [{"type": "RectTransform"}],
                   "children": [{"name": "Knob", "components": [{"type": "RectTransform"}]}]}]}]})";

// Follows one panel from text to template to a copy under the canvas, checks the fields that were
// read, then taps the button to prove that the binding reaches the copy's own Score.
TEST_F(UiTemplateTest, ACopyOfAPanelTemplateLaysOutAndItsButtonCallsTheAuthoredMethod) {
    TemplateResult panel = Resources::LoadFromText(kPanel, "panel.json");
    ASSERT_TRUE(panel) << panel.Error();
    GameObject* copy = engine->Instantiate(*panel.Get(), canvasObject->transform);

    auto* playRect = Part(copy, "Play")->GetComponent<RectTransform>();
    EXPECT_EQ(playRect->sizeDelta, Vector2(300, 120));
    EXPECT_EQ(playRect->pivot, Vector2(0.5f, 0));
    EXPECT_EQ(playRect->GetAnchoredPosition(), Vector2(0, -300)) << "the object's position is the anchored position";
    auto* playImage = Part(copy, "Play")->GetComponent<Image>();
    EXPECT_EQ(playImage->sprite, "RoundedRect");
    // The CC in #FFCC00 is 204, and 204 / 255 = 0.8. The other fields are compared exactly, but a
    // colour share needs a tolerance.
    EXPECT_NEAR(playImage->color.g, 0.8f, 1e-4f);

    auto* title = Part(copy, "Title")->GetComponent<Text>();
    EXPECT_EQ(title->text, "Level 3");
    EXPECT_FLOAT_EQ(title->fontSize, 72);
    EXPECT_EQ(title->alignment, Text::Alignment::UpperLeft);
    EXPECT_FALSE(title->raycastTarget) << "a text keeps its own default where the template is silent";

    // A frame runs before the button's screen rect is read, so the tap is aimed at where the copy
    // was laid out.
    Frames(1);
    Tap(playRect->ScreenRect().Center());
    // One tap queues a press and a release in the same frame and must count as one click: 0 + 3 =
    // 3. A binding that ran twice would give 6.
    EXPECT_EQ(copy->GetComponent<Score>()->points, 3);
}

// Values from a template must obey the same limits as values set in code, and the references
// between parts must be rebuilt for each copy.
TEST_F(UiTemplateTest, AuthoredFillsSlidersAndTheJoystickKeepTheirRules) {
    TemplateResult panel = Resources::LoadFromText(kPanel, "panel.json");
    ASSERT_TRUE(panel) << panel.Error();
    GameObject* copy = engine->Instantiate(*panel.Get(), canvasObject->transform);

    // Image and Slider sit on the same object here, but they are separate: fillAmount belongs to
    // the image, while the slider moves the Fill child.
    auto* bar = Part(copy, "Health")->GetComponent<Image>();
    EXPECT_EQ(bar->type, Image::Type::Filled);
    EXPECT_EQ(bar->fillMethod, Image::FillMethod::Radial360);
    EXPECT_EQ(bar->fillOrigin, 2);
    EXPECT_FALSE(bar->fillClockwise);
    EXPECT_FLOAT_EQ(bar->FillAmount(), 1) << "an authored share past the end is clamped";

    auto* health = Part(copy, "Health")->GetComponent<Slider>();
    EXPECT_FALSE(health->interactable);
    EXPECT_FLOAT_EQ(health->MaxValue(), 10);
    EXPECT_TRUE(health->WholeNumbers());
    EXPECT_FLOAT_EQ(health->Value(), 10) << "an authored value past the maximum is brought inside the range";
    auto* fill = Part(copy, "Health/Fill")->GetComponent<RectTransform>();
    EXPECT_EQ(health->fillRect.Get(), fill) << "references point into the copy, not the template";
    // The slider shows its value through the fill's right anchor: (10 - 0) / (10 - 0) = 1. This
    // holds straight after the copy is made, before any frame has run.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
    // Setting the value in code works although `interactable` is false. The fill follows at once,
    // to 5 / 10 = 0.5.
    health->SetValue(5);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);

    auto* stick = Part(copy, "Stick")->GetComponent<Joystick>();
    EXPECT_FLOAT_EQ(stick->handleRange, 90);
    EXPECT_FLOAT_EQ(stick->deadZone, 0.1f);
    EXPECT_TRUE(stick->hideWhenReleased);
    // The ring is one level below the stick and the knob two, so these two lines check references
    // at both depths.
    EXPECT_EQ(stick->background.Get(), Part(copy, "Stick/Ring")->GetComponent<RectTransform>());
    EXPECT_EQ(stick->handle.Get(), Part(copy, "Stick/Ring/Knob")->GetComponent<RectTransform>());
}

// Each row gives component JSON, the path of the field at fault and a piece of text for the
// problem. In the last row Score comes first, so the button is component 1, and the binding names
// a real component with only the method's name misspelt.
TEST_F(UiTemplateTest, ABrokenFieldIsAProblemNamingIt) {
    ExpectFieldProblems(
        {
            {R"({"type": "Image", "fillMethod": "Diagonal"})", "/components/0/fillMethod", "'Diagonal'"},
            {R"({"type": "Text", "alignment": 9})", "/components/0/alignment", "no value 9"},
            {R"({"type": "Canvas", "referenceResolution": "portrait"})", "/components/0/referenceResolution", ""},
            {R"({"type": "RectTransform", "pivott": [0, 0]})", "/components/0/pivott", "'pivott'"},
            {R"({"type": "Slider", "fillRect": "Fill"})", "/components/0/fillRect", "'Fill'"},
            {R"({"type": "Score"}, {"type": "Button", "onClick": [{"component": "Score", "method": "Ad"}]})",
             "/components/1/onClick/0/method", "'Ad'"},
        },
        "hud.json");
}

}  // namespace
}  // namespace qf::testing
