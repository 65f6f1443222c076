// Canvas scaling, anchored layout, screen conversions and placing elements at pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

// Checks the canvas arithmetic from both ends: scale factors and conversions are read from the
// canvas directly, while elements are built in canvas units, laid out by a frame and read back as
// pixel rectangles. Screen y grows upward, so a bar at the top ends at the screen's height.
// Anchors, pivots and scales are changed before Frames runs, and the rectangles are read after it.
// This helper compares x and y separately, so a failure shows which axis is off.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class LayoutTest : public UiTest {};

TEST_F(LayoutTest, CanvasScalesTheReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // At 1080x2400 the width ratio is 1 and the height ratio 1.25. A match of 0.5 gives 1^0.5 *
    // 1.25^0.5, about 1.118, and not the plain mean of 1.125.
    const Case cases[] = {
        {{1080, 1920}, 0.5f, 1.0f},
        {{540, 960}, 0.5f, 0.5f},
        {{1080, 2400}, 0.0f, 1.0f},              // by width
        {{1080, 2400}, 1.0f, 1.25f},             // by height
        {{1080, 2400}, 0.5f, std::sqrt(1.25f)},  // logarithmic blend
        {{2160, 1920}, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        ui->SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        ExpectNear(canvas->CanvasSize(), c.screen / c.scale, 0.01f);
    }
}

TEST_F(LayoutTest, ExpandingCanvasFitsTheWholeReferenceOnAnyScreen) {
    canvas->expand = true;
    struct Case {
        Vector2 screen;
        Vector2 canvasSize;
    };
    // The smaller of the two ratios sets the scale, so neither side shows less than the reference.
    // For 720x1600 the ratios are 0.667 and 0.833; dividing by 0.667 gives 1080x2400.
    const Case cases[] = {
        {{1080, 1920}, {1080, 1920}},
        {{1080, 2400}, {1080, 2400}},  // a longer phone: more room above and below
        {{720, 1600}, {1080, 2400}},
        {{360, 800}, {1080, 2400}},
        {{1600, 900}, {1600 * 1920 / 900.0f, 1920}},  // landscape: more room at the sides
    };
    for (const Case& c : cases) {
        ui->SetScreenSize(c.screen);
        ExpectNear(canvas->CanvasSize(), c.canvasSize, 0.05f);
    }
}

TEST_F(LayoutTest, FixedElementSitsAtItsAnchoredPositionInPixels) {
    ui->SetScreenSize({540, 960});  // half the reference: half a pixel per unit
    RectTransform* box = Element("Box", {200, 100}, {100, -50});
    Frames(1);
    Rect r = box->ScreenRect();
    ExpectNear(r.Center(), {270 + 50, 480 - 25});
    ExpectNear(r.Size(), {100, 50});
}

TEST_F(LayoutTest, StretchedElementFollowsItsAnchorsAndMargins) {
    // On a stretched axis the size is added to the anchor span: 1080 - 40 = 1040 wide, or x from
    // 20 to 1060. The vertical anchors coincide, so there 100 is the height itself, hanging down
    // from the pivot at the top.
    RectTransform* bar = Element("Bar", {-40, 100});
    bar->anchorMin = {0, 1};
    bar->anchorMax = {1, 1};
    bar->pivot = {0.5f, 1};
    Frames(1);
    Rect r = bar->ScreenRect();
    ExpectNear(r.min, {20, 1820});
    ExpectNear(r.max, {1060, 1920});
}

TEST_F(LayoutTest, ScaleOfAParentScalesItsChildrenAboutThePivot) {
    RectTransform* panel = Element("Panel", {400, 400});
    RectTransform* child = Element("Child", {100, 100}, {100, 0}, panel->gameObject);
    // The scale shrinks offsets as well as sizes: the child's 100 units to the right become 50
    // pixels.
    panel->transform->SetLocalScale({0.5f, 0.5f, 1});
    Frames(1);
    ExpectNear(panel->ScreenRect().Size(), {200, 200});
    ExpectNear(child->ScreenRect().Center(), {540 + 50, 960});
    ExpectNear(child->ScreenRect().Size(), {50, 50});
}

TEST_F(LayoutTest, AnElementPlacedAtAScreenPointHasItsPivotThere) {
    ui->SetScreenSize({1080, 2400});
    RectTransform* panel = Element("Panel", {600, 600}, {-200, 300});
    RectTransform* bar = Element("HealthBar", {120, 20}, {0, 0}, panel->gameObject);
    // With the pivot in the lower left corner, the rectangle's min is the pivot's own place on the
    // screen.
    bar->pivot = {0, 0};
    Frames(1);
    bar->PlaceAtScreenPoint({300, 1500});
    Frames(1);
    ExpectNear(bar->ScreenRect().min, {300, 1500}, 0.01f);
}

TEST_F(LayoutTest, ScreenPointsConvertToCanvasAndLocalUnits) {
    ui->SetScreenSize({540, 960});
    ExpectNear(canvas->ScreenToCanvas({270, 480}), {540, 960});
    ExpectNear(canvas->CanvasToScreen({1080, 1920}), {540, 960});
    // The canvas's own local space has its origin at the screen's centre.
    Frames(1);
    ExpectNear(canvas->GetRectTransform()->ScreenToLocal({0, 0}), {-540, -960});
}

TEST_F(LayoutTest, WorldPointsReachTheScreenThroughThePluggedInCamera) {
    ui->SetWorldToScreen([](Vector3 w) { return Vector3(w.x * 10 + 540, w.z * 10 + 960, 5); });
    Vector3 s = ui->WorldToScreen({3, 0, -2});
    EXPECT_FLOAT_EQ(s.x, 570);
    EXPECT_FLOAT_EQ(s.y, 940);
    // Pinning an element over that point, as the health bars do.
    RectTransform* bar = Element("Bar", {50, 10});
    Frames(1);
    // ScreenToLocal counts from the centre, as does the anchored position of a centred element:
    // (570 - 540, 940 - 960) gives (30, -20).
    bar->SetAnchoredPosition(canvas->GetRectTransform()->ScreenToLocal({s.x, s.y}));
    Frames(1);
    ExpectNear(bar->ScreenRect().Center(), {570, 940});
}

TEST_F(LayoutTest, PositionTweensOfTheTransformMoveTheElement) {
    RectTransform* box = Element("Box", {100, 100});
    box->transform->SetLocalPosition({0, 300, 0});
    Frames(1);
    ExpectNear(box->GetAnchoredPosition(), {0, 300});
    ExpectNear(box->ScreenRect().Center(), {540, 1260});
}

}  // namespace
}  // namespace qf::testing
