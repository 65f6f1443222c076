// The window's debug overlays of the services below the renderer: the physics colliders start
// switched off and outline each collider once switched on.
#include <gtest/gtest.h>

#include "engine/app/RenderApp.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "tests/support/EngineTest.h"

namespace qf::testing {
namespace {

// The fixture keeps the name the case had beside the renderer's scene objects.
class SceneObjectsTest : public EngineTest {};

TEST_F(SceneObjectsTest, ColliderOverlayOutlinesBoxCollidersWhenSwitchedOn) {
    GameObject* wall = Make("Wall");
    wall->transform->SetPosition({3, 0, 0});
    wall->AddComponent<BoxCollider>();
    Frames(1);
    AddDebugOverlays();
    DebugDraw::SetCollecting(true);
    DebugDraw::EmitOverlays();
    EXPECT_TRUE(DebugDraw::Lines().empty());  // overlays start switched off
    DebugDraw::SetOverlayOn("Physics colliders", true);
    DebugDraw::EmitOverlays();
    ASSERT_EQ(DebugDraw::Lines().size(), 12u);
    EXPECT_NEAR(DebugDraw::Lines()[0].from.x, 2.5f, 1e-4f);
    DebugDraw::SetOverlayOn("Physics colliders", false);
    DebugDraw::SetCollecting(false);
}

}  // namespace
}  // namespace qf::testing
