// The damping tuning panel.
#include "game/player/DampingController.h"

#include <cstdio>
#include <string>

namespace quiverfall {

namespace {

std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

void Show(qf::Text* text, float v) {
    if (text) text->text = Number(v);
}

}  // namespace

qf::VirtualCamera* DampingController::transposer() const {
    return virtualCamera ? virtualCamera.Get() : qf::VirtualCamera::Live();
}

void DampingController::Update() {
    qf::VirtualCamera* camera = transposer();
    if (!camera || !X || !Y || !Z) return;
    camera->body.damping = {X->Value(), Y->Value(), Z->Value()};
    Show(Xvalue.Get(), X->Value());
    Show(Yvalue.Get(), Y->Value());
    Show(Zvalue.Get(), Z->Value());
}

}  // namespace quiverfall
