// What the renderer is handed: visible images and texts per canvas, in drawing order, with
// their rectangles in pixels.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

// Builds small scenes and inspects what CollectDrawList returns, which groups drawable items by
// canvas. The tests query it without running a frame first, so it has to reflect component changes
// and layout made just before the call. Canvases, and the items inside them, are compared by their
// position in the list, because that order decides what covers what.
class DrawListTest : public UiTest {};

TEST_F(DrawListTest, VisibleItemsComeInDrawingOrderAndHiddenOnesAreLeftOut) {
    RectTransform* panel = Element("Panel", {800, 800});
    auto* backdrop = panel->gameObject->AddComponent<Image>();
    backdrop->sprite = "panel";
    auto* title = Element("Title", {600, 100}, {0, 300}, panel->gameObject)->gameObject->AddComponent<Text>();
    title->text = "Paused";
    auto* hiddenIcon = Element("Icon", {100, 100}, {0, 0}, panel->gameObject)->gameObject->AddComponent<Image>();
    hiddenIcon->gameObject->SetActive(false);
    // This element and the next two drop out for different reasons: a disabled component, a fully
    // transparent colour and a filled image with nothing filled.
    auto* disabled = Element("Glow", {100, 100})->gameObject->AddComponent<Image>();
    disabled->SetEnabled(false);
    auto* clear = Element("Flash", {100, 100})->gameObject->AddComponent<Image>();
    clear->color = Color::Clear();
    auto* empty = Element("Bar", {100, 100})->gameObject->AddComponent<Image>();
    empty->type = Image::Type::Filled;
    empty->SetFillAmount(0);
    auto* counter = Element("Coins", {200, 80}, {300, 800})->gameObject->AddComponent<Text>();
    counter->text = "12";

    const std::vector<UiCanvasDraw>& list = ui->CollectDrawList();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].items.size(), 3u);
    EXPECT_EQ(list[0].items[0].image, backdrop);
    EXPECT_EQ(list[0].items[1].text, title);
    EXPECT_EQ(list[0].items[2].text, counter);
    EXPECT_EQ(list[0].items[0].rect.Size(), Vector2(800, 800));
    // The offset (300, 800) is added to the centre (540, 960) of the 1080 by 1920 screen.
    EXPECT_EQ(list[0].items[2].rect.Center(), Vector2(840, 1760));
}

TEST_F(DrawListTest, CanvasesComeInSortingOrderWithTheirScale) {
    // Half the 1080 by 1920 reference in both directions, so a canvas scales by 0.5 and the 100
    // unit popup becomes 50 pixels.
    ui->SetScreenSize({540, 960});
    GameObject* overlay = Make("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Element("Popup", {100, 100}, {0, 0}, overlay)->gameObject->AddComponent<Image>();
    canvas->sortingOrder = 1;
    Element("Hud", {100, 100})->gameObject->AddComponent<Image>();

    const std::vector<UiCanvasDraw>& list = ui->CollectDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].canvas, canvas);
    EXPECT_EQ(list[1].sortingOrder, 5);
    EXPECT_EQ(list[1].items[0].scale, Vector2(0.5f));
    EXPECT_EQ(list[1].items[0].rect.Size(), Vector2(50, 50));
}

TEST_F(DrawListTest, ADisabledCanvasDrawsNothing) {
    Element("Hud", {100, 100})->gameObject->AddComponent<Image>();
    canvas->SetEnabled(false);
    // The canvas leaves the list altogether; it does not stay as an entry with zero items.
    EXPECT_TRUE(ui->CollectDrawList().empty());
    canvas->SetEnabled(true);
    EXPECT_EQ(ui->CollectDrawList().at(0).items.size(), 1u);
}

}  // namespace
}  // namespace qf::testing
