// The damping tuning panel.
#include "game/player/DampingController.h"

#include "game/core/TextFormat.h"

namespace quiverfall {

// Copies the slider values into the chosen camera every frame, so the sliders override any damping
// set elsewhere. The camera is looked up anew each time, so without its own the panel follows
// changes of the live one.
qf::VirtualCamera* DampingController::transposer() const {
    return virtualCamera ? virtualCamera.Get() : qf::VirtualCamera::Live();
}

void DampingController::Update() {
    qf::VirtualCamera* camera = transposer();
    // All three sliders are required, while each text is optional.
    if (!camera || !X || !Y || !Z) return;
    camera->body.damping = {X->Value(), Y->Value(), Z->Value()};
    if (Xvalue) Xvalue->text = FormatNumber(X->Value());
    if (Yvalue) Yvalue->text = FormatNumber(Y->Value());
    if (Zvalue) Zvalue->text = FormatNumber(Z->Value());
}

}  // namespace quiverfall
