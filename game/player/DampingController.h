// A tuning panel: three sliders set the x, y and z damping of a virtual camera's follow body
// (its own, else the live one), each shown in its text.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class DampingController : public qf::Component {
    QF_COMPONENT(DampingController)
public:
    static void Reflect(qf::TypeBuilder<DampingController>& t);

    qf::Handle<qf::VirtualCamera> virtualCamera;
    qf::Handle<qf::Slider> X, Y, Z;
    qf::Handle<qf::Text> Xvalue, Yvalue, Zvalue;

    // The camera whose framing the panel tunes: its own, else the live one.
    qf::VirtualCamera* transposer() const;

    void Update() override;
};

}  // namespace quiverfall
