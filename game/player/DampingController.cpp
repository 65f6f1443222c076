// The damping tuning panel.
#include "game/player/DampingController.h"

#include "engine/content/Content.h"
#include "game/core/TextFormat.h"

namespace quiverfall {

// Copies the three slider values into the camera's body damping on every Update, so a damping
// value set elsewhere lasts only until the next one.
void DampingController::Reflect(qf::TypeBuilder<DampingController>& t) {
    t.Field("virtualCamera", &DampingController::virtualCamera)
        .Field("X", &DampingController::X)
        .Field("Y", &DampingController::Y)
        .Field("Z", &DampingController::Z)
        .Field("Xvalue", &DampingController::Xvalue)
        .Field("Yvalue", &DampingController::Yvalue)
        .Field("Zvalue", &DampingController::Zvalue);
}

// Resolved anew at each call, so without an assigned camera the panel follows whichever one is
// live.
qf::VirtualCamera* DampingController::transposer() const {
    return virtualCamera ? virtualCamera.Get() : qf::VirtualCamera::Live();
}

void DampingController::Update() {
    qf::VirtualCamera* camera = transposer();
    // All three sliders are required before anything is written; each text is optional.
    if (!camera || !X || !Y || !Z) return;
    camera->body.damping = {X->Value(), Y->Value(), Z->Value()};
    if (Xvalue) Xvalue->text = FormatNumber(X->Value());
    if (Yvalue) Yvalue->text = FormatNumber(Y->Value());
    if (Zvalue) Zvalue->text = FormatNumber(Z->Value());
}

}  // namespace quiverfall
