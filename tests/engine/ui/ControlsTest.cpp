// Images, sliders and the on-screen joystick: values clamp, events fire on change, the stick
// appears under the finger and returns to zero on release.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

class ControlsTest : public UiTest {};

TEST_F(ControlsTest, FillAmountStaysWithinZeroAndOne) {
    // Pairs of the amount given and the amount kept. Comparisons with a value that is not a number
    // are false, so a clamp made of plain comparisons can let it through; here it has to become 0.
    const std::pair<float, float> cases[] = {{-0.5f, 0}, {0, 0},    {0.3f, 0.3f},
                                             {1, 1},     {1.7f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    auto* image = Element("Ring", {100, 100})->gameObject->AddComponent<Image>();
    image->type = Image::Type::Filled;
    for (auto [given, kept] : cases) {
        image->SetFillAmount(given);
        EXPECT_FLOAT_EQ(image->FillAmount(), kept) << given;
    }
}

TEST_F(ControlsTest, SliderValueIsClampedAndRoundedForWholeNumbers) {
    struct Case {
        float min, max;
        bool whole;
        float given, kept;
    };
    // Whole numbers are rounded to the nearest, not cut off: 87.5 becomes 88 and 2.4 becomes 2. In
    // the last case 0 lies below the range 10 to 20 and is raised to 10.
    const Case cases[] = {
        {0, 100, false, 150, 100}, {0, 100, false, -5, 0}, {0, 100, false, 87.5f, 87.5f},
        {0, 100, true, 87.5f, 88}, {0, 5, true, 2.4f, 2},  {10, 20, false, 0, 10},
    };
    auto* slider = Element("Health", {300, 40})->gameObject->AddComponent<Slider>();
    for (const Case& c : cases) {
        // The same slider goes through all the cases and still holds the previous range and value
        // here. The range and rounding are set first, so that the value given last is judged by
        // this case's own rules.
        slider->SetMinValue(c.min);
        slider->SetMaxValue(c.max);
        slider->SetWholeNumbers(c.whole);
        slider->SetValue(c.given);
        EXPECT_FLOAT_EQ(slider->Value(), c.kept) << c.given << " in " << c.min << ".." << c.max;
    }
}

TEST_F(ControlsTest, LoweringTheMaximumPullsTheValueDownAndTellsListeners) {
    auto* slider = Element("Health", {300, 40})->gameObject->AddComponent<Slider>();
    slider->SetMaxValue(100);
    slider->SetValue(100);
    std::vector<float> seen;
    // Added after the slider has been brought to 100, so the setup itself is not in the list.
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    slider->SetValue(100);  // no change, no call
    // 100 no longer fits and becomes 80, the one change the listener hears of. The quiet call
    // below then moves the value to 10 without adding to the list.
    slider->SetMaxValue(80);
    slider->SetValueWithoutNotify(10);
    EXPECT_EQ(seen, std::vector<float>{80});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
}

TEST_F(ControlsTest, SliderFillFollowsTheValue) {
    RectTransform* area = Element("Health", {400, 40});
    auto* slider = area->gameObject->AddComponent<Slider>();
    RectTransform* fill = Element("Fill", {0, 0}, {0, 0}, area->gameObject);
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    fill->gameObject->AddComponent<Image>();
    slider->fillRect = fill;
    slider->SetMaxValue(100);
    slider->SetValue(25);
    Frames(1);
    // A quarter of the 400 wide bar is 100. The fill's left edge stays on the bar's left edge, so
    // it is the right side that follows the value.
    EXPECT_NEAR(fill->ScreenRect().Size().x, 100, 1e-3f);
    EXPECT_NEAR(fill->ScreenRect().min.x, area->ScreenRect().min.x, 1e-3f);
}

// A fill inset from its bar (a negative size added to its stretch) has nothing left to show at 0:
// it is not drawn, where its rectangle folded over would show a sliver.
TEST_F(ControlsTest, AnInsetSliderFillShowsNothingAtTheMinimum) {
    RectTransform* area = Element("Health", {400, 40});
    auto* slider = area->gameObject->AddComponent<Slider>();
    RectTransform* fill = Element("Fill", {-6, -6}, {0, 0}, area->gameObject);
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    auto* image = fill->gameObject->AddComponent<Image>();
    slider->fillRect = fill;
    slider->SetMaxValue(100);
    // Searches the list of what would be drawn instead of reading the fill's rectangle or its
    // active flag, so the test does not depend on how the fill comes to be left out.
    auto drawn = [&] {
        for (const UiCanvasDraw& canvas : ui->CollectDrawList())
            for (const UiDrawItem& item : canvas.items)
                if (item.image == image) return true;
        return false;
    };
    // The fill is 6 narrower than its share of the 400 wide bar. At 50 that leaves 200 - 6 = 194.
    // At 1 the share is only 4, less than the inset, so nothing is drawn although the value is
    // above the minimum.
    for (auto [value, shown] : {std::pair{50.0f, true}, {1.0f, false}, {0.0f, false}}) {
        SCOPED_TRACE(value);
        slider->SetValue(value);
        Frames(1);
        EXPECT_EQ(drawn(), shown);
    }
}

TEST_F(ControlsTest, DraggingAnInteractableSliderSetsItsValue) {
    auto* slider = Element("Speed", {400, 60})->gameObject->AddComponent<Slider>();
    slider->SetMaxValue(10);
    Frames(1);
    input->QueuePointer(PointerPhase::Down, 0, Pixel({-100, 0}));  // a quarter along
    Frames(1);
    // The bar reaches 200 to each side of its middle, so x = -100 is 100 of 400 along, and a
    // quarter of 10 is 2.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    input->QueuePointer(PointerPhase::Move, 0, Pixel({900, 0}));  // past the end
    // Sent in the same frame as the move, so the last drag has to count although the finger is
    // already up when the frame ends. The finger is also far outside the bar by then and still
    // drags it.
    input->QueuePointer(PointerPhase::Up, 0, Pixel({900, 0}));
    Frames(1);
    EXPECT_FLOAT_EQ(slider->Value(), 10);
}

TEST_F(ControlsTest, ASecondFingerOnAHeldSliderIsIgnored) {
    auto* slider = Element("Speed", {400, 60})->gameObject->AddComponent<Slider>();
    slider->SetMaxValue(10);
    Frames(1);
    input->QueuePointer(PointerPhase::Down, 0, Pixel({-100, 0}));  // a quarter along
    input->QueuePointer(PointerPhase::Down, 1, Pixel({100, 0}));   // three quarters along
    Frames(1);
    // Had the second finger taken over, the value would be 7.5.
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    input->QueuePointer(PointerPhase::Move, 1, Pixel({200, 0}));
    // Lifting the second finger must not end the first one's drag, which the last part of the test
    // goes on with.
    input->QueuePointer(PointerPhase::Up, 1, Pixel({200, 0}));
    Frames(1);
    EXPECT_NEAR(slider->Value(), 2.5f, 1e-3f);
    input->QueuePointer(PointerPhase::Move, 0, Pixel({0, 0}));  // the first finger still drags
    Frames(1);
    EXPECT_NEAR(slider->Value(), 5, 1e-3f);
}

// Builds a stick of three nested parts: the area that takes the touch, the ring inside it and the
// knob inside the ring. The values list is filled by a listener from the start, so a test can
// check that nothing was reported as well as what was reported last.
class JoystickTest : public UiTest {
protected:
    // The setup is done in the constructor and already creates elements and runs a frame, so it
    // needs the base fixture to be ready for use once its own constructor has run.
    JoystickTest() {
        RectTransform* area = Element("JoyStick", {0, 0});
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 0.5f};  // the lower half of the screen
        joystick = area->gameObject->AddComponent<Joystick>();
        // A drag of 100 is a full push: moving the finger by 50 reads as 0.5.
        joystick->handleRange = 100;
        joystick->hideWhenReleased = true;
        ring = Element("Background", {200, 200}, {0, 0}, area->gameObject);
        ring->gameObject->AddComponent<Image>();
        knob = Element("Handle", {80, 80}, {0, 0}, ring->gameObject);
        knob->gameObject->AddComponent<Image>();
        joystick->background = ring;
        joystick->handle = knob;
        joystick->onValueChanged.AddListener([this](Vector2 v) { values.push_back(v); });
        Frames(1);
    }
    Joystick* joystick = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* knob = nullptr;
    std::vector<Vector2> values;
};

TEST_F(JoystickTest, StickAppearsUnderTheFingerAndReadsTheDrag) {
    // Points are given from the middle of the screen, so a negative y lies in the lower half that
    // the area covers.
    Vector2 finger = Pixel({-200, -500});
    input->QueuePointer(PointerPhase::Down, 0, finger);
    Frames(1);
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_TRUE(ring->gameObject->ActiveSelf());
    EXPECT_NEAR(ring->ScreenRect().Center().x, finger.x, 1e-3f);
    EXPECT_NEAR(ring->ScreenRect().Center().y, finger.y, 1e-3f);
    // The ring centres itself on the press, so the stick reads zero at first wherever in the area
    // the finger lands.
    EXPECT_EQ(joystick->Value(), Vector2(0));

    input->QueuePointer(PointerPhase::Move, 0, finger + Vector2(0, 50));  // half the range up
    Frames(1);
    EXPECT_NEAR(joystick->Value().y, 0.5f, 1e-4f);
    EXPECT_NEAR(input->JoystickValue().y, 0.5f, 1e-4f);
    // The knob sits at the value times the range: 0.5 * 100 = 50.
    EXPECT_NEAR(knob->GetAnchoredPosition().y, 50, 1e-3f);

    input->QueuePointer(PointerPhase::Move, 0, finger + Vector2(300, 400));  // far beyond
    Frames(1);
    // The drag of (300, 400) is 500 long, five times the range. It is cut to length 1 with its
    // direction kept, which leaves 300 / 500 = 0.6 for x.
    EXPECT_NEAR(glm::length(joystick->Value()), 1, 1e-4f);
    EXPECT_NEAR(joystick->Value().x, 0.6f, 1e-4f);
}

TEST_F(JoystickTest, ReleasingTheStickGivesZeroAndHidesIt) {
    Vector2 finger = Pixel({0, -400});
    input->QueuePointer(PointerPhase::Down, 0, finger);
    input->QueuePointer(PointerPhase::Move, 0, finger + Vector2(80, 0));
    Frames(1);
    // The finger is lifted while still 80 to the side, so the zero comes from the release and not
    // from a finger that moved back.
    input->QueuePointer(PointerPhase::Up, 0, finger + Vector2(80, 0));
    Frames(1);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Value(), Vector2(0));
    EXPECT_EQ(input->JoystickValue(), Vector2(0));
    // Ends the test here if nothing was reported, because back() on an empty vector is undefined.
    ASSERT_FALSE(values.empty());
    // The return to zero is reported as well, so a listener that steers by these events alone also
    // comes to a stop.
    EXPECT_EQ(values.back(), Vector2(0));
    EXPECT_FALSE(ring->gameObject->ActiveSelf());
}

TEST_F(JoystickTest, FingersOutsideTheAreaDoNotMoveTheStick) {
    input->QueuePointer(PointerPhase::Down, 0, Pixel({0, 500}));  // upper half
    input->QueuePointer(PointerPhase::Move, 0, Pixel({0, 600}));
    Frames(1);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_TRUE(values.empty());
}

TEST_F(JoystickTest, TheFingerThatPressedKeepsTheStickWhileASecondOneComesAndGoes) {
    // Both points lie in the lower half, so the second finger is turned away because the stick is
    // taken, not because it missed the area.
    Vector2 first = Pixel({-200, -500}), second = Pixel({300, -300});
    input->QueuePointer(PointerPhase::Down, 0, first);
    input->QueuePointer(PointerPhase::Move, 0, first + Vector2(50, 0));
    Frames(1);
    Vector2 ringAt = ring->ScreenRect().Center();
    input->QueuePointer(PointerPhase::Down, 1, second);
    input->QueuePointer(PointerPhase::Move, 1, second + Vector2(0, 80));
    Frames(1);
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_NEAR(ring->ScreenRect().Center().x, ringAt.x, 1e-3f) << "not re-centred";
    EXPECT_NEAR(ring->ScreenRect().Center().y, ringAt.y, 1e-3f);
    EXPECT_NEAR(joystick->Value().x, 0.5f, 1e-4f);
    EXPECT_NEAR(joystick->Value().y, 0, 1e-4f);

    input->QueuePointer(PointerPhase::Up, 1, second + Vector2(0, 80));
    Frames(1);
    EXPECT_TRUE(joystick->IsHeld()) << "lifting the second finger does not release the stick";
    EXPECT_NEAR(input->JoystickValue().x, 0.5f, 1e-4f);

    // The drag is still measured from where the first finger went down: (0, 100) is a full push
    // up, and the earlier 50 to the side is gone.
    input->QueuePointer(PointerPhase::Move, 0, first + Vector2(0, 100));
    Frames(1);
    EXPECT_NEAR(joystick->Value().y, 1, 1e-4f) << "the first finger keeps steering";
    EXPECT_NEAR(joystick->Value().x, 0, 1e-4f);
    input->QueuePointer(PointerPhase::Up, 0, first + Vector2(0, 100));
    Frames(1);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(input->JoystickValue(), Vector2(0));
}

TEST_F(JoystickTest, HidingTheJoystickMidDragReleasesIt) {
    input->QueuePointer(PointerPhase::Down, 0, Pixel({0, -400}));
    input->QueuePointer(PointerPhase::Move, 0, Pixel({0, -300}));
    Frames(1);
    // If the stick were not held here, the checks for zero below would pass without showing
    // anything.
    ASSERT_TRUE(joystick->IsHeld());
    // No frame runs between this and the checks, so hiding has to clear both the joystick's value
    // and the input's at once.
    joystick->gameObject->SetActive(false);
    EXPECT_EQ(joystick->Value(), Vector2(0));
    EXPECT_EQ(input->JoystickValue(), Vector2(0));
}

}  // namespace
}  // namespace qf::testing
