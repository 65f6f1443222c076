// Presses: only the top-most tappable element gets one; covers, untappable buttons, canvases
// and deactivated objects.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiFixture.h"

namespace qf::testing {
namespace {

// Sends pointer events through the input queue and reads the outcome from click listeners, so hit
// testing, covering and button state are checked together. Each test builds its elements, lets a
// frame run and then taps at a pixel worked out from canvas units. Tap queues Down and Up together
// and runs one frame, so a click has been counted by the time it returns. Where the two phases
// must fall in different frames, the test queues them itself.
class PressTest : public UiTest {};

// Counts clicks through a listener so the test reads what a player would see happen.
struct ClickCounter {
    int count = 0;
    void Watch(Button* b) {
        // The listener holds a pointer to this counter, so the counter must stay where it is for
        // as long as the button can be clicked.
        b->onClick.AddListener([this] { ++count; });
    }
};

TEST_F(PressTest, PressReachesOnlyTheTopMostTappableElement) {
    Button* below = MakeButton("Below", {400, 400});
    Button* above = MakeButton("Above", {200, 200});  // created later: drawn on top
    ClickCounter belowClicks, aboveClicks;
    belowClicks.Watch(below);
    aboveClicks.Watch(above);
    Frames(1);

    Tap(Pixel({0, 0}));  // where both overlap
    EXPECT_EQ(aboveClicks.count, 1);
    EXPECT_EQ(belowClicks.count, 0);

    // The upper button reaches 100 units from the centre and the lower one 200, so 150 hits the
    // lower one alone.
    Tap(Pixel({150, 0}));  // only the lower one is there
    EXPECT_EQ(aboveClicks.count, 1);
    EXPECT_EQ(belowClicks.count, 1);
}

TEST_F(PressTest, WhatCoversAButtonDecidesWhetherItIsPressed) {
    struct Case {
        const char* name;
        bool coverIsButton;
        bool coverInteractable;
        bool coverTakesPresses;
        bool coverActive;
        bool buttonClicked;
    };
    const Case cases[] = {
        {"an untappable button still covers", true, false, true, true, false},
        {"a backdrop image blocks", false, false, true, true, false},
        {"an image that takes no presses lets it through", false, false, false, true, true},
        {"a deactivated cover lets it through", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Target and cover share a root of their own, so destroying it clears the whole case away.
        GameObject* root = Make("Root", canvasObject->transform);
        root->AddComponent<RectTransform>()->anchorMax = {1, 1};
        root->GetComponent<RectTransform>()->anchorMin = {0, 0};
        root->GetComponent<RectTransform>()->sizeDelta = {0, 0};
        Button* button = MakeButton("Target", {300, 300}, {0, 0}, root);
        ClickCounter clicks;
        clicks.Watch(button);
        RectTransform* cover = Element("Cover", {600, 600}, {0, 0}, root);
        auto* image = cover->gameObject->AddComponent<Image>();
        // The flag is set on the image even when the cover is also a button, so the first case
        // shows that an image taking presses blocks although its button cannot be tapped.
        image->raycastTarget = c.coverTakesPresses;
        if (c.coverIsButton) cover->gameObject->AddComponent<Button>()->interactable = c.coverInteractable;
        cover->gameObject->SetActive(c.coverActive);
        Frames(1);
        Tap(Pixel({0, 0}));
        EXPECT_EQ(clicks.count, c.buttonClicked ? 1 : 0);
        // The root goes, and a frame runs, before the next case builds in the same place; a cover
        // left behind could swallow the next tap. It also ends the button before the counter its
        // listener points to.
        engine->Destroy(root);
        Frames(1);
    }
}

TEST_F(PressTest, AHigherSortingOrderCanvasIsOnTop) {
    GameObject* overlayObject = Make("Overlay");
    auto* overlay = overlayObject->AddComponent<Canvas>();
    overlay->sortingOrder = 10;
    Button* top = MakeButton("Popup", {300, 300}, {0, 0}, overlayObject);
    Button* hud = MakeButton("Hud", {300, 300});  // later, but on the lower canvas
    ClickCounter topClicks, hudClicks;
    topClicks.Watch(top);
    hudClicks.Watch(hud);
    Frames(1);
    // Pixel uses the fixture's canvas, but with no offset it is the middle of the screen for both
    // canvases.
    Tap(Pixel({0, 0}));
    EXPECT_EQ(topClicks.count, 1);
    EXPECT_EQ(hudClicks.count, 0);
}

TEST_F(PressTest, PressOnAButtonsLabelClicksTheButton) {
    Button* button = MakeButton("Play", {300, 120});
    RectTransform* label = Element("Label", {280, 100}, {0, 0}, button->gameObject);
    // The label lies over the button and takes presses itself, so the click has to pass from the
    // child up to its parent.
    label->gameObject->AddComponent<Text>()->raycastTarget = true;
    ClickCounter clicks;
    clicks.Watch(button);
    Frames(1);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks.count, 1);
    EXPECT_TRUE(input->WasControlPressed("Play"));
    Frames(1);
    EXPECT_FALSE(input->WasControlPressed("Play"));  // only in the frame of the click
}

TEST_F(PressTest, ReleasingAwayFromTheButtonCancelsTheClick) {
    Button* button = MakeButton("Pause", {200, 200});
    ClickCounter clicks;
    clicks.Watch(button);
    Frames(1);
    // Down and Up go in separate frames, and the release at 400 units is well outside the button's
    // half-width of 100.
    input->QueuePointer(PointerPhase::Down, 0, Pixel({0, 0}));
    Frames(1);
    input->QueuePointer(PointerPhase::Up, 0, Pixel({400, 400}));
    Frames(1);
    EXPECT_EQ(clicks.count, 0);
}

TEST_F(PressTest, HiddenPanelButtonsTakeNoPressesAndShowAgainWithThePanel) {
    RectTransform* panel = Element("PausePanel", {800, 800});
    Button* resume = MakeButton("Resume", {200, 100}, {0, 0}, panel->gameObject);
    ClickCounter clicks;
    clicks.Watch(resume);
    panel->gameObject->SetActive(false);
    Frames(1);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks.count, 0);
    // No frame runs between showing the panel and the tap, so the button must work again in the
    // very frame that Tap runs.
    panel->gameObject->SetActive(true);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(PressTest, RemoveAllLeavesNoListener) {
    Button* button = MakeButton("Play", {200, 200});
    // The amounts tell the listeners apart: one tap gives 10 if only the second ran, and 11 if the
    // removed one ran too.
    int calls = 0;
    ListenerId first = button->onClick.AddListener([&] { calls += 1; });
    button->onClick.AddListener([&] { calls += 10; });
    button->onClick.RemoveListener(first);
    Frames(1);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(calls, 10);

    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(calls, 10);
}

TEST_F(PressTest, AButtonMadeTappableLaterWorksFromThen) {
    Button* reel = MakeButton("Reel0", {200, 200});
    ClickCounter clicks;
    clicks.Watch(reel);
    reel->interactable = false;
    Frames(1);
    Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks.count, 0);
    // A direct Click obeys the flag as well and reports that nothing was clicked.
    EXPECT_FALSE(reel->Click());
    reel->interactable = true;
    Tap(Pixel({0, 0}));
    EXPECT_EQ(clicks.count, 1);
}

}  // namespace
}  // namespace qf::testing
