// Placement of a screen element over a scene object.
#include "game/screens/WorldToCanvasPosition.h"

#include "engine/camera/Camera.h"
#include "engine/content/Content.h"

namespace quiverfall {

// Projects a scene object's position to the screen each frame and moves a UI element there, using
// three reflected handles.
void WorldToCanvasPosition::Reflect(qf::TypeBuilder<WorldToCanvasPosition>& t) {
    t.Field("targetObject", &WorldToCanvasPosition::targetObject)
        .Field("canvasRect", &WorldToCanvasPosition::canvasRect)
        .Field("uiElementRect", &WorldToCanvasPosition::uiElementRect);
}

void WorldToCanvasPosition::Update() {
    if (!targetObject || !canvasRect || !uiElementRect) return;
    qf::Camera* camera = qf::Camera::Main();
    if (!camera) return;
    qf::Vector3 screen = camera->WorldToScreenPoint(targetObject->GetPosition());
    // The screen point is converted to canvasRect's local space first; the depth in screen.z is
    // not used.
    uiElementRect->SetAnchoredPosition(canvasRect->ScreenToLocal({screen.x, screen.y}));
}

}  // namespace quiverfall
