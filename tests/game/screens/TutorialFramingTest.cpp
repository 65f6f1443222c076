// The first stage's hints on the game's own first two levels, through the live camera at 9:16
// and 9:20: they sit below the hero, where they hide neither the hero nor an enemy.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "game/core/LevelLoader.h"
#include "game/screens/TutorialManager.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class TutorialFramingTest : public GameplayTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
        // Every component type the real levels name, as the game registers them.
        qf::RegisterPhysicsTypes();
        qf::RegisterNavigationTypes();
        qf::RegisterAnimationTypes();
        qf::RegisterTweenTypes();
        qf::RegisterParticleTypes();
        qf::RegisterAudioTypes();
        qf::RegisterRenderTypes();
        qf::RegisterUiTypes();
        qf::RegisterCameraTypes();
        qf::Screen::Reset();
    }
    void TearDown() override {
        qf::Screen::Reset();
        GameplayTest::TearDown();
    }
    // The screen rectangles of the hints' panels now shown.
    std::vector<qf::Rect> HintRects(const TutorialManager& tutorial) {
        std::vector<qf::Rect> rects;
        for (const qf::UiCanvasDraw& canvas : qf::UiSystem::Get().CollectDrawList())
            for (const qf::UiDrawItem& item : canvas.items)
                if (item.image && (item.image->gameObject == tutorial.textPannel.Get() ||
                                   item.image->gameObject == tutorial.killTheEnemy.Get()))
                    rects.push_back(item.rect);
        return rects;
    }
};

TEST_P(TutorialFramingTest, TheHintsHideNeitherTheHeroNorAnEnemy) {
    StagesResult stages = LoadStages(StagesFile());
    ASSERT_TRUE(stages.Ok()) << stages.error;
    SetStartLevel(0, GetParam());
    Build(stages.stages);
    Frames(1);
    const TutorialManager& tutorial = *engine->FindObjectOfType<TutorialManager>();
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:20", 1080, 2400}}) {
        SCOPED_TRACE(shape.name);
        qf::Screen::SetSize(shape.width, shape.height);
        qf::UiSystem::Get().SetScreenSize({float(shape.width), float(shape.height)});
        Seconds(3);  // the hints are up, the hero has walked in, the enemies are out
        const std::vector<qf::Rect> hints = HintRects(tutorial);
        ASSERT_FALSE(hints.empty());
        const qf::Camera* camera = qf::Camera::Main();
        ASSERT_NE(camera, nullptr);
        std::vector<qf::GameObject*> actors = engine->FindGameObjectsWithTag("enemy");
        ASSERT_FALSE(actors.empty());
        actors.push_back(engine->Find("Player"));
        for (const qf::GameObject* actor : actors)
            for (float height : {0.2f, 1.0f, 1.8f}) {  // feet, middle and head
                const qf::Vector3 at = camera->WorldToScreenPoint(actor->transform->GetPosition() + qf::Vector3(0, height, 0));
                for (const qf::Rect& hint : hints)
                    EXPECT_FALSE(hint.Contains({at.x, at.y})) << actor->name << " at " << at.x << "," << at.y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstTwoLevels, TutorialFramingTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace quiverfall::testing
