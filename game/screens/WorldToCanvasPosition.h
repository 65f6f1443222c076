// Pins a screen element over a scene object: every frame the object's position is projected
// with the main camera and the element is placed at that point of the overlay canvas.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace quiverfall {

class WorldToCanvasPosition : public qf::Component {
    QF_COMPONENT(WorldToCanvasPosition)
public:
    static void Reflect(qf::TypeBuilder<WorldToCanvasPosition>& t);

    qf::Handle<qf::Transform> targetObject;
    qf::Handle<qf::RectTransform> canvasRect;
    qf::Handle<qf::RectTransform> uiElementRect;

    // Does nothing while any of the three is missing.
    void Update() override;
};

}  // namespace quiverfall
