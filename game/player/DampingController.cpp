// The damping tuning panel.
#include "game/player/DampingController.h"

#include "game/shared/NumberText.h"

namespace quiverfall {

qf::VirtualCamera* DampingController::transposer() const {
    return virtualCamera ? virtualCamera.Get() : qf::VirtualCamera::Live();
}

void DampingController::Update() {
    qf::VirtualCamera* camera = transposer();
    if (!camera || !X || !Y || !Z) return;
    camera->body.damping = {X->Value(), Y->Value(), Z->Value()};
    ShowNumber(Xvalue.Get(), X->Value());
    ShowNumber(Yvalue.Get(), Y->Value());
    ShowNumber(Zvalue.Get(), Z->Value());
}

}  // namespace quiverfall
