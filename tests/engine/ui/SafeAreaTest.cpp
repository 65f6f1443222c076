// The screen's safe area: elements that keep inside it, the joystick ring kept on the safe
// screen, and the pause request from the keys and buttons that ask for it.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

// Edges that touch count as inside, and `tolerance` lets each side overshoot by a thousandth of a
// pixel, so float rounding in the layout can't fail a check.
bool Inside(const Rect& inner, const Rect& outer, float tolerance = 1e-3f) {
    return inner.min.x >= outer.min.x - tolerance && inner.min.y >= outer.min.y - tolerance &&
           inner.max.x <= outer.max.x + tolerance && inner.max.y <= outer.max.y + tolerance;
}

// Shared set-up with four different insets, so a test that mixes up two sides gets a wrong number.
// The safe rect comes to {20, 40} - {1050, 2300}, and the tests write their expected values from
// it.
class SafeAreaTest : public UiTest {
protected:
    SafeAreaTest() {
        ui->SetScreenSize({1080, 2400});
        // The order is top, bottom, left, right: 100 comes off the top (2400 to 2300), 40 off the
        // bottom, 20 off the left and 30 off the right (1080 to 1050).
        ui->SetSafeInsets({100, 40, 20, 30});
        canvas->matchWidthOrHeight = 0;  // one pixel per canvas unit at 1080 wide
    }
};

TEST_F(SafeAreaTest, TopBarAnchoredInTheSafeAreaSitsUnderTheInset) {
    RectTransform* bar = Element("Bar", {400, 100});
    bar->anchorMin = bar->anchorMax = {0.5f, 1};
    // With the pivot on the top edge, the bar's max.y is the anchored line itself, whatever its
    // height.
    bar->pivot = {0.5f, 1};
    bar->keepInSafeArea = true;
    RectTransform* plain = Element("Plain", {400, 100});
    plain->anchorMin = plain->anchorMax = plain->pivot = {0.5f, 1};
    Frames(1);
    EXPECT_NEAR(bar->ScreenRect().max.y, 2400 - 100, 1e-3f);
    // The safe width is 1030, so its middle is 20 + 515 = 535. The screen's middle is 540, so this
    // also catches a bar that is only moved down.
    EXPECT_NEAR(bar->ScreenRect().Center().x, 20 + (1080 - 20 - 30) * 0.5f, 1e-3f);
    EXPECT_NEAR(plain->ScreenRect().max.y, 2400, 1e-3f);  // without the flag the inset is ignored
}

TEST_F(SafeAreaTest, StretchedSafeElementIsTheSafeAreaAndCarriesItsChildren) {
    // Zero size with anchors from 0 to 1 makes the rect exactly the area it is anchored in, so any
    // difference from the safe rect shows directly.
    RectTransform* safe = Element("SafeArea", {0, 0});
    safe->anchorMin = {0, 0};
    safe->anchorMax = {1, 1};
    safe->keepInSafeArea = true;
    // The child doesn't set keepInSafeArea. Its place, 1050 - 100 = 950 and 2300 - 100 = 2200,
    // comes from the parent's rect alone.
    RectTransform* corner = Element("Corner", {100, 100}, {0, 0}, safe->gameObject);
    corner->anchorMin = corner->anchorMax = corner->pivot = {1, 1};
    Frames(1);
    EXPECT_EQ(safe->ScreenRect(), (Rect{{20, 40}, {1050, 2300}}));
    EXPECT_EQ(corner->ScreenRect(), (Rect{{950, 2200}, {1050, 2300}}));
    UiInsets units = canvas->SafeInsets();
    EXPECT_NEAR(units.top, 100, 1e-3f);
    EXPECT_NEAR(units.right, 30, 1e-3f);
}

TEST_F(SafeAreaTest, InsetsThatLeaveNothingCountAsNone) {
    // Top and bottom together take 3000 of 2400 pixels. The expected answer is the full screen,
    // not an inverted or empty rect.
    ui->SetSafeInsets({1500, 1500, 0, 0});
    EXPECT_EQ(ui->SafeRect(), (Rect{{0, 0}, {1080, 2400}}));
    ui->SetSafeInsets({-50, 0, 0, 0});
    EXPECT_EQ(ui->SafeRect(), (Rect{{0, 0}, {1080, 2400}}));
}

class RingOnScreenTest : public SafeAreaTest {
protected:
    // The area spans the whole screen and isn't flagged keepInSafeArea, so the ring's place inside
    // the insets can't come from its parent. The ring is 300 wide, which makes its radius equal to
    // the handleRange of 150.
    RingOnScreenTest() {
        RectTransform* area = Element("JoyStick", {0, 0});
        area->anchorMin = {0, 0};
        area->anchorMax = {1, 1};
        joystick = area->gameObject->AddComponent<Joystick>();
        joystick->handleRange = 150;
        ring = Element("Ring", {300, 300}, {0, 0}, area->gameObject);
        ring->gameObject->AddComponent<Image>();
        knob = Element("Knob", {120, 120}, {0, 0}, ring->gameObject);
        knob->gameObject->AddComponent<Image>();
        joystick->background = ring;
        joystick->handle = knob;
        Frames(1);
    }
    Joystick* joystick = nullptr;
    RectTransform* ring = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(RingOnScreenTest, TouchNearEachCornerKeepsTheWholeRingOnTheSafeScreen) {
    const Rect safe = ui->SafeRect();
    const float radius = 150;
    struct Corner {
        const char* name;
        Vector2 point;
        Vector2 inward;  // the direction into the screen from the corner
    };
    const Corner corners[] = {
        {"bottom-left", {safe.min.x, safe.min.y}, {1, 1}},
        {"bottom-right", {safe.max.x, safe.min.y}, {-1, 1}},
        {"top-left", {safe.min.x, safe.max.y}, {1, -1}},
        {"top-right", {safe.max.x, safe.max.y}, {-1, -1}},
    };
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.name);
        Vector2 finger = c.point + c.inward * (radius * 0.5f);  // within a ring's radius of the corner
        input->QueuePointer(PointerPhase::Down, 0, finger);
        Frames(1);
        ASSERT_TRUE(joystick->IsHeld());
        Rect placed = ring->ScreenRect();
        EXPECT_TRUE(Inside(placed, safe))
            << placed.min.x << "," << placed.min.y << " - " << placed.max.x << "," << placed.max.y;
        // The ring moved inward, so the press already leans the stick toward the corner and the
        // knob sits under the finger.
        EXPECT_LT(glm::dot(joystick->Value(), c.inward), 0);
        EXPECT_NEAR(glm::distance(knob->ScreenRect().Center(), finger), 0, 0.5f);

        // Dragging on still steers: toward the middle of the screen, the stick turns that way.
        Vector2 dragged = placed.Center() + c.inward * 60.0f;
        input->QueuePointer(PointerPhase::Move, 0, dragged);
        Frames(1);
        EXPECT_GT(glm::dot(joystick->Value(), c.inward), 0);
        EXPECT_NEAR(glm::distance(knob->ScreenRect().Center(), dragged), 0, 0.5f);
        EXPECT_TRUE(Inside(ring->ScreenRect(), safe));  // the ring stays where the press put it

        input->QueuePointer(PointerPhase::Up, 0, dragged);
        Frames(1);
    }
}

TEST_F(RingOnScreenTest, TouchAwayFromTheEdgesPutsTheRingUnderTheFinger) {
    // Around this point the ring spans x 390 to 690 and y 750 to 1050, well inside the safe rect.
    // Nothing pushes it, so the stick reads exactly zero.
    Vector2 finger{540, 900};
    input->QueuePointer(PointerPhase::Down, 0, finger);
    Frames(1);
    EXPECT_NEAR(glm::distance(ring->ScreenRect().Center(), finger), 0, 1e-3f);
    EXPECT_EQ(joystick->Value(), Vector2(0));
}

// The flag must be up in the frame that takes the event and down in the next, although the key is
// still held. Space is the counter-example: a key press alone must not ask for a pause.
TEST_F(UiTest, EscapeBackAndTheStartButtonAskForAPauseForOneFrame) {
    struct Case {
        const char* name;
        std::function<void(Input&)> ask;
        bool pauses;
    };
    const Case cases[] = {
        {"Escape", [](Input& i) { i.QueueKey(Key::Escape, true); }, true},
        {"Back", [](Input& i) { i.QueueKey(Key::Back, true); }, true},
        {"gamepad start", [](Input& i) { i.QueuePauseRequest(); }, true},
        {"Space", [](Input& i) { i.QueueKey(Key::Space, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.ask(*input);
        Frames(1);
        EXPECT_EQ(input->PauseRequested(), c.pauses);
        Frames(1);
        EXPECT_FALSE(input->PauseRequested());  // held, not pressed again
        // All three keys are released whichever one was used, and a frame takes the releases in,
        // so the next case starts with every key up.
        input->QueueKey(Key::Escape, false);
        input->QueueKey(Key::Back, false);
        input->QueueKey(Key::Space, false);
        Frames(1);
    }
}

}  // namespace
}  // namespace qf::testing
