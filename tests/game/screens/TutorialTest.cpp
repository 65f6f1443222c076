// The first stage's hints and the second level's shorter range, by stage, level index and
// stored range; and a screen element pinned over a scene object.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Ui.h"
#include "game/player/IdentifyEnemy.h"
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
        return {{"Meadow", {"Meadow1", "Meadow2", "Meadow3"}}, {"Hill", {"Hill1", "Hill2"}}, {"Peak", {"Hill1", "Hill2"}}};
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
