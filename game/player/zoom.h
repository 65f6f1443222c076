// A tuning panel for a virtual camera (its own, else the live one): a slider sets the lens's
// field of view every frame, and buttons step the shoulder offset's x and y from -9 to 9,
// wrapping to 0 past either end.
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace quiverfall {

class zoom : public qf::Component {
    QF_COMPONENT(zoom)
public:
    static void Reflect(qf::TypeBuilder<zoom>& t);

    qf::Handle<qf::VirtualCamera> vcam;
    qf::Handle<qf::Slider> myslider;
    float xvalue = 0, yvalue = 0;  // the shoulder offset
    qf::Handle<qf::Text> Xtext, Ytext;

    void incre(bool isX);
    void decre(bool isX);
    qf::VirtualCamera* Camera() const;

    void Update() override;

private:
    void Step(bool isX, float by);
};

}  // namespace quiverfall
