// The lens and shoulder tuning panel.
#include "game/player/zoom.h"

#include "engine/content/Content.h"
#include "game/core/TextFormat.h"

namespace quiverfall {

void zoom::Reflect(qf::TypeBuilder<zoom>& t) {
    t.Field("vcam", &zoom::vcam)
        .Field("myslider", &zoom::myslider)
        .Field("Xtext", &zoom::Xtext)
        .Field("Ytext", &zoom::Ytext)
        .Method("incre", &zoom::incre)
        .Method("decre", &zoom::decre);
}

qf::VirtualCamera* zoom::Camera() const {
    return vcam ? vcam.Get() : qf::VirtualCamera::Live();
}

void zoom::Update() {
    if (qf::VirtualCamera* camera = Camera(); camera && myslider) camera->lens.fieldOfView = myslider->Value();
}

void zoom::incre(bool isX) {
    Step(isX, 1);
}
void zoom::decre(bool isX) {
    Step(isX, -1);
}

// Within -8..8 the value moves by one; from beyond either end it starts again at 0.
void zoom::Step(bool isX, float by) {
    float& v = isX ? xvalue : yvalue;
    v = (v >= -8 && v <= 8) ? v + by : 0;
    if (qf::Text* text = isX ? Xtext.Get() : Ytext.Get()) text->text = FormatNumber(v);
    if (qf::VirtualCamera* camera = Camera()) camera->body.shoulderOffset = {xvalue, yvalue, 0};
}

}  // namespace quiverfall
