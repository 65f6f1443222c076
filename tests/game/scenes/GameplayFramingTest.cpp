// The live gameplay camera on the first level of the real content, at 9:16 and at 9:21: the
// yard's side walls are in view at the hero's depth, the hero stands a little below the middle
// of the picture, the bottom edge of the view falls on the level's ground, and the scenery dressed
// on the grass behind the yard stays off the yard. On the first two levels the tutorial's hints
// hide neither the hero nor an enemy.
#include <gtest/gtest.h>

#include "engine/all/EngineTypes.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "game/core/LevelLoader.h"
#include "game/screens/TutorialManager.h"
#include "tests/game/core/GameplayHarness.h"

namespace quiverfall::testing {
namespace {

class GameplayFramingTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        qf::Resources::SetAssetsRoot(qf::Resources::DefaultAssetsRoot());
        // Every component type the real levels name, as the game registers them.
        qf::RegisterEngineTypes();
        qf::Screen::Reset();
    }
    void TearDown() override {
        qf::Screen::Reset();
        GameplayTest::TearDown();
    }

    // The outer x of the renderers under the level's object of this name.
    static float WallEdge(const char* name, bool outerIsLeft) {
        float edge = 0;
        for (const qf::MeshRenderer* r : qf::MeshRenderer::All())
            for (const qf::Transform* t = r->transform; t; t = t->GetParent())
                if (t->gameObject->name == name) {
                    qf::Aabb b = r->GetBounds();
                    edge = outerIsLeft ? std::min(edge, b.Min().x) : std::max(edge, b.Max().x);
                    break;
                }
        return edge;
    }

    // Where the ray through a screen point meets the floor's height (y 0).
    static std::optional<qf::Vector3> OnFloorLevel(const qf::Camera& camera, qf::Vector2 screen) {
        qf::Ray ray = camera.ScreenPointToRay(screen);
        if (ray.direction.y > -1e-4f) return std::nullopt;
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    }

    static bool IsGround(const qf::Aabb& b) { return b.Max().y > -0.1f && b.Max().y < 0.05f; }

    // Where a ray enters a box, or nothing when it misses it.
    static std::optional<float> Entry(const qf::Ray& ray, const qf::Aabb& box) {
        float near = 0, far = 1e9f;
        for (int axis = 0; axis < 3; ++axis) {
            float d = ray.direction[axis], o = ray.origin[axis];
            float lo = box.Min()[axis], hi = box.Max()[axis];
            if (std::abs(d) < 1e-8f) {
                if (o < lo || o > hi) return std::nullopt;
                continue;
            }
            float t0 = (lo - o) / d, t1 = (hi - o) / d;
            near = std::max(near, std::min(t0, t1));
            far = std::min(far, std::max(t0, t1));
        }
        if (near > far) return std::nullopt;
        return near;
    }

    // Part of the trees, bushes and rocks dressed on the grass behind the yard.
    static bool InForeground(const qf::Transform* t) {
        for (; t; t = t->GetParent())
            if (t->gameObject->name == "Foreground") return true;
        return false;
    }

    // The first thing the ray through a screen point meets is flat ground at floor height (the
    // yard's floor, a path, the grass round the yard), not a wall's face or the sky. The scenery
    // standing on the grass behind the yard is looked through: the ground must be under it.
    static bool SeesGround(const qf::Camera& camera, qf::Vector2 screen, std::string& seen) {
        qf::Ray ray = camera.ScreenPointToRay(screen);
        float nearest = 1e9f;
        const qf::MeshRenderer* first = nullptr;
        for (const qf::MeshRenderer* r : qf::MeshRenderer::All())
            if (auto t = Entry(ray, r->GetBounds()); t && *t < nearest && !InForeground(r->transform)) {
                nearest = *t;
                first = r;
            }
        seen =
            first ? first->gameObject->name + " under " + first->transform->GetParent()->gameObject->name : "the sky";
        return first && IsGround(first->GetBounds());
    }
};

TEST_F(GameplayFramingTest, TallScreensKeepTheYardsWidthFrameTheHeroAndEndOnGround) {
    StagesResult stages = LoadStages(StagesFile());
    ASSERT_TRUE(stages.Ok()) << stages.error;
    Build(stages.stages);
    Frames(1);
    const float leftWall = WallEdge("WallLeft", true), rightWall = WallEdge("WallRight", false);
    ASSERT_LT(leftWall, -7);
    ASSERT_GT(rightWall, 7);
    struct Shape {
        const char* name;
        int width, height;
    };
    for (const Shape& shape : {Shape{"9:16", 1080, 1920}, Shape{"9:20", 1080, 2400}, Shape{"9:21", 1080, 2520}}) {
        SCOPED_TRACE(shape.name);
        qf::Screen::SetSize(shape.width, shape.height);
        Seconds(3);  // the hero walks in and the rig settles
        const qf::Camera* camera = qf::Camera::Main();
        ASSERT_NE(camera, nullptr);
        const qf::Vector3 hero = engine->Find("Player")->transform->GetPosition();
        const qf::Vector3 onScreen = camera->WorldToScreenPoint(hero + qf::Vector3(0, 1, 0));
        const float fromTop = 1 - onScreen.y / float(shape.height);
        EXPECT_GT(fromTop, 0.58f);
        EXPECT_LT(fromTop, 0.66f);

        // Across the hero's row the view reaches past both walls at the floor's height.
        auto left = OnFloorLevel(*camera, {0, onScreen.y});
        auto right = OnFloorLevel(*camera, {float(shape.width), onScreen.y});
        ASSERT_TRUE(left && right);
        EXPECT_LT(left->x, leftWall);
        EXPECT_GT(right->x, rightWall);

        // The scenery behind the yard stays below the back wall's inner edge on screen, off the
        // yard the hero plays in.
        float wallEdge = 0;
        for (const qf::MeshRenderer* r : qf::MeshRenderer::All())
            if (r->transform->GetParent() && r->transform->GetParent()->gameObject->name == "WallBack")
                wallEdge = std::max(wallEdge,
                                    camera->WorldToScreenPoint({0, r->GetBounds().Max().y, r->GetBounds().Max().z}).y);
        ASSERT_GT(wallEdge, 0);
        size_t dressed = 0;
        for (const qf::MeshRenderer* r : qf::MeshRenderer::All()) {
            if (!InForeground(r->transform)) continue;
            ++dressed;
            const qf::Aabb b = r->GetBounds();
            for (int corner = 0; corner < 8; ++corner) {
                const qf::Vector3 p{corner & 1 ? b.Max().x : b.Min().x, corner & 2 ? b.Max().y : b.Min().y,
                                    corner & 4 ? b.Max().z : b.Min().z};
                EXPECT_LT(camera->WorldToScreenPoint(p).y, wallEdge) << r->gameObject->name << " rises over the yard";
            }
        }
        EXPECT_GT(dressed, 0u);

        for (float x : {0.5f, shape.width * 0.5f, shape.width - 0.5f}) {
            std::string seen;
            EXPECT_TRUE(SeesGround(*camera, {x, 0.5f}, seen)) << "the bottom edge at x " << x << " shows " << seen;
        }
    }
}

// The first stage's hints sit between the hero and the enemies, where they hide neither, and
// above the joystick's part of the screen, where the thumb goes.
class TutorialFramingTest : public GameplayFramingTest, public ::testing::WithParamInterface<int> {};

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
        Seconds(3);                   // the hints are up, the hero has walked in, the enemies are out
        std::vector<qf::Rect> hints;  // the hints' panels now shown
        for (const qf::UiCanvasDraw& canvas : qf::UiSystem::Get().CollectDrawList())
            for (const qf::UiDrawItem& item : canvas.items)
                if (item.image && (item.image->gameObject == tutorial.textPannel.Get() ||
                                   item.image->gameObject == tutorial.killTheEnemy.Get()))
                    hints.push_back(item.rect);
        ASSERT_FALSE(hints.empty());
        const qf::GameObject* stick = engine->Find("Joystick");
        ASSERT_NE(stick, nullptr);
        const qf::Rect thumb = stick->GetComponent<qf::RectTransform>()->ScreenRect();
        for (const qf::Rect& hint : hints) EXPECT_GE(hint.min.y, thumb.max.y) << "a hint lies where the thumb steers";
        const qf::Camera* camera = qf::Camera::Main();
        ASSERT_NE(camera, nullptr);
        std::vector<qf::GameObject*> actors = engine->FindGameObjectsWithTag("enemy");
        ASSERT_FALSE(actors.empty());
        actors.push_back(engine->Find("Player"));
        for (const qf::GameObject* actor : actors)
            for (float height : {0.2f, 1.0f, 1.8f}) {  // feet, middle and head
                const qf::Vector3 at =
                    camera->WorldToScreenPoint(actor->transform->GetPosition() + qf::Vector3(0, height, 0));
                for (const qf::Rect& hint : hints)
                    EXPECT_FALSE(hint.Contains({at.x, at.y})) << actor->name << " at " << at.x << "," << at.y;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstTwoLevels, TutorialFramingTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace quiverfall::testing
