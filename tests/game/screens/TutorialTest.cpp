// The first stage's hints and the second level's shorter range, by stage, level index and
// stored range; and a screen element pinned over a scene object.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Ui.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerController.h"
#include "game/screens/ReviveScript.h"
#include "game/screens/TutorialManager.h"
#include "game/screens/WorldToCanvasPosition.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

struct TutorialCase {
    int stage, index;
    float storedRange;
    bool hints;     // the canvas, the steering hand and its text
    bool killHint;  // shown at 1.5 s, hidden at the level clear
    float range;    // the hero's live range
};

class TutorialTest : public GameplayTest, public ::testing::WithParamInterface<TutorialCase> {
protected:
    static std::vector<LevelLoader> ThreeStages() {
        return {
            {"Meadow", {"Meadow1", "Meadow2", "Meadow3"}}, {"Hill", {"Hill1", "Hill2"}}, {"Peak", {"Hill1", "Hill2"}}};
    }
    TutorialManager& Tutorial() { return *engine->FindObjectOfType<TutorialManager>(); }
};

TEST_P(TutorialTest, HintsAndRangeFollowTheStageAndLevel) {
    const TutorialCase& c = GetParam();
    SetStartLevel(c.stage, c.index);
    Store().SetFloat("AttackRange", c.storedRange);
    GameManager* gm = Build(ThreeStages());
    auto* finder = gm->player->GetComponent<IdentifyEnemy>();
    Frames(1);
    EXPECT_FLOAT_EQ(finder->attackRange, c.range);
    TutorialManager& tutorial = Tutorial();
    Seconds(1.4f);
    EXPECT_FALSE(tutorial.tutorialCanvas->ActiveSelf());
    Seconds(0.2f);
    EXPECT_EQ(tutorial.tutorialCanvas->ActiveSelf(), c.hints || c.killHint);
    EXPECT_EQ(tutorial.textPannel->ActiveSelf(), c.hints);
    EXPECT_EQ(tutorial.hand->ActiveSelf(), c.hints);
    EXPECT_EQ(tutorial.killTheEnemy->ActiveSelf(), c.killHint);
    Hub().OnLevelClearInvoke();
    EXPECT_FALSE(tutorial.killTheEnemy->ActiveSelf());
    EXPECT_FLOAT_EQ(finder->attackRange, c.range);
}

INSTANTIATE_TEST_SUITE_P(StageIndexRange, TutorialTest,
                         ::testing::Values(TutorialCase{0, 0, 15, true, false, 15},
                                           TutorialCase{0, 1, 19, false, true, 10},
                                           TutorialCase{2, 1, 19, false, false, 19},
                                           TutorialCase{2, 0, 19, false, false, 19}));

class TutorialCanvasTest : public GameplayTest {};

// The steering hint ends once the player has steered: the walk-in alone does not end it.
TEST_F(TutorialCanvasTest, TheFirstHintEndsAfterTheHerosFirstMove) {
    SetStartLevel(0, 0);
    GameManager* gm = Build();
    Frames(1);
    TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
    Seconds(1.6f);
    ASSERT_TRUE(tutorial.textPannel->ActiveSelf());
    ASSERT_TRUE(tutorial.tutorialCanvas->ActiveSelf());
    Seconds(1);  // the hero has walked in by itself
    EXPECT_TRUE(tutorial.textPannel->ActiveSelf());
    auto* hero = gm->player->GetComponent<PlayerController>();
    hero->SetRawInput({0, 1});
    Seconds(0.4f);
    hero->SetRawInput({0, 0});
    EXPECT_FALSE(tutorial.textPannel->ActiveSelf());
    EXPECT_FALSE(tutorial.hand->ActiveSelf());
    EXPECT_FALSE(tutorial.tutorialCanvas->ActiveSelf());
}

// A player who steers before the hint is due never sees it.
TEST_F(TutorialCanvasTest, AHeroThatAlreadyMovedGetsNoSteeringHint) {
    SetStartLevel(0, 0);
    GameManager* gm = Build();
    Frames(1);
    Seconds(0.8f);
    auto* hero = gm->player->GetComponent<PlayerController>();
    hero->SetRawInput({1, 0});
    Seconds(0.5f);
    hero->SetRawInput({0, 0});
    Seconds(0.5f);
    TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
    EXPECT_FALSE(tutorial.textPannel->ActiveSelf());
}

TEST_F(TutorialCanvasTest, TheCanvasStaysAwayOnceTheTutorialDoorHasBeenPassedTwice) {
    Store().SetInt("FirstPlay", 2);
    SetStartLevel(0, 0);
    Build();
    Frames(1);
    Seconds(1.6f);
    TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
    EXPECT_FALSE(tutorial.tutorialCanvas->ActiveSelf());
    EXPECT_TRUE(tutorial.hand->ActiveSelf());  // shown inside the hidden canvas
}

// The first level's hints stay up until the tutorial door, so the revive, pause and failed
// panels open over them: each panel is drawn after every hint (which shows dimmed under its
// shade), and its box is opaque and either covers a hint whole or leaves it wholly beside it,
// so no hint reads through or half out of a countdown or a dialog.
class TutorialUnderPanelsTest : public GameplayTest {
protected:
    static bool Inside(const qf::GameObject* object, const qf::GameObject* root) {
        for (const qf::Transform* t = object->transform; t; t = t->GetParent())
            if (t->gameObject == root) return true;
        return false;
    }
    static const qf::GameObject* Owner(const qf::UiDrawItem& item) {
        return item.image ? item.image->gameObject : item.text->gameObject;
    }
    static bool Covers(const qf::Rect& over, const qf::Rect& under) {
        return over.min.x <= under.min.x && over.min.y <= under.min.y && over.max.x >= under.max.x &&
               over.max.y >= under.max.y;
    }
    static bool Overlap(const qf::Rect& a, const qf::Rect& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    }
    // The first level, its hints just shown.
    TutorialManager& HintsUp() {
        SetStartLevel(0, 0);
        Build();
        Frames(1);
        Seconds(1.6f);
        TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
        EXPECT_TRUE(tutorial.textPannel->ActiveInHierarchy());
        return tutorial;
    }
};

TEST_F(TutorialUnderPanelsTest, TheReviveThePauseAndTheFailedPanelsHideTheHints) {
    TutorialManager& tutorial = HintsUp();
    tutorial.killTheEnemy->SetActive(true);  // the second level's hint, at the same time for once
    auto* revive = engine->FindObjectOfType<ReviveScript>(true);
    ASSERT_NE(revive, nullptr);
    const std::pair<const char*, qf::GameObject*> panels[] = {{"revive", revive->gameObject},
                                                              {"pause", Hud().levelPausePannel.Get()},
                                                              {"failed", Hud().levelFailedPannel.Get()}};
    for (const auto& [name, panel] : panels) {
        SCOPED_TRACE(name);
        panel->SetActive(true);
        const qf::UiCanvasDraw* hud = nullptr;
        for (const qf::UiCanvasDraw& canvas : qf::UiSystem::Get().CollectDrawList())
            if (canvas.canvas->gameObject == Hud().gameObject) hud = &canvas;
        ASSERT_NE(hud, nullptr);
        int lastHint = -1, firstPanel = -1;
        std::vector<qf::Rect> hints;
        const qf::UiDrawItem* box = nullptr;  // the first image of the panel short of the whole screen
        const qf::Vector2 screen = qf::UiSystem::Get().ScreenSize();
        for (int i = 0; i < int(hud->items.size()); ++i) {
            const qf::UiDrawItem& item = hud->items[i];
            const qf::GameObject* owner = Owner(item);
            if (Inside(owner, tutorial.tutorialCanvas.Get())) {
                lastHint = i;
                if (item.image && (owner == tutorial.textPannel.Get() || owner == tutorial.killTheEnemy.Get()))
                    hints.push_back(item.rect);
            }
            if (!Inside(owner, panel)) continue;
            if (firstPanel < 0) firstPanel = i;
            if (!box && item.image && item.rect.Size().x < screen.x) box = &item;
        }
        ASSERT_GE(lastHint, 0);
        ASSERT_EQ(hints.size(), 2u);
        EXPECT_GT(firstPanel, lastHint);
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->color.a, 1);
        for (const qf::Rect& hint : hints)
            EXPECT_TRUE(Covers(box->rect, hint) || !Overlap(box->rect, hint))
                << "a hint at " << hint.min.x << "," << hint.min.y << " shows half out of the box";
        panel->SetActive(false);
    }
}

// The hints sit where the thumb steers: the joystick's ring and knob show over them.
TEST_F(TutorialUnderPanelsTest, TheJoysticksRingShowsOverTheHints) {
    TutorialManager& tutorial = HintsUp();
    auto* joystick = Hud().joySticks->GetComponent<qf::Joystick>();
    ASSERT_NE(joystick, nullptr);
    joystick->background->gameObject->SetActive(true);  // as a press shows it
    int lastHint = -1, firstRing = -1;
    for (const qf::UiCanvasDraw& canvas : qf::UiSystem::Get().CollectDrawList())
        if (canvas.canvas->gameObject == Hud().gameObject)
            for (int i = 0; i < int(canvas.items.size()); ++i) {
                const qf::GameObject* owner = Owner(canvas.items[i]);
                if (Inside(owner, tutorial.tutorialCanvas.Get())) lastHint = i;
                if (Inside(owner, joystick->background->gameObject) && firstRing < 0) firstRing = i;
            }
    ASSERT_GE(lastHint, 0);
    EXPECT_GT(firstRing, lastHint);
}

class WorldToCanvasPositionTest : public qf::testing::EngineTest {};

TEST_F(WorldToCanvasPositionTest, AnElementFollowsItsObjectAndWaitsForAllThreeReferences) {
    // The screen the camera projects to is the one the canvas is laid out on.
    qf::UiSystem::Get().SetScreenSize({float(qf::Screen::Width()), float(qf::Screen::Height())});
    qf::GameObject* eye = Make("Camera");
    eye->tag = "MainCamera";
    eye->AddComponent<qf::Camera>();
    eye->transform->SetPosition({0, 0, -10});
    qf::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<qf::Canvas>();
    qf::GameObject* element = Make("Marker", canvas->transform);
    auto* rect = element->AddComponent<qf::RectTransform>();
    qf::GameObject* target = Make("Target");
    auto* pin = Make("Pin")->AddComponent<WorldToCanvasPosition>();
    pin->canvasRect = canvas->GetOrAddComponent<qf::RectTransform>();
    pin->uiElementRect = rect;
    rect->SetAnchoredPosition({123, 45});
    Frames(2);
    EXPECT_EQ(rect->GetAnchoredPosition(), qf::Vector2(123, 45));  // no target yet
    pin->targetObject = target->transform;
    Frames(2);
    // Straight ahead of the camera is the middle of the canvas.
    EXPECT_NEAR(rect->GetAnchoredPosition().x, 0, 0.5f);
    EXPECT_NEAR(rect->GetAnchoredPosition().y, 0, 0.5f);
    target->transform->SetPosition({2, 1, 0});
    Frames(2);
    EXPECT_GT(rect->GetAnchoredPosition().x, 10);
    EXPECT_GT(rect->GetAnchoredPosition().y, 5);
}

}  // namespace
}  // namespace quiverfall::testing
