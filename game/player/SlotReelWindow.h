// The window of one slot-machine reel: the icons of its strip are cut to the window, an icon
// half out of it showing only its part inside, so the strip seems to run behind the machine.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace quiverfall {

class SlotReelWindow : public qf::Component {
    QF_COMPONENT(SlotReelWindow)
public:
    qf::Handle<qf::Transform> strip;
    std::vector<qf::Handle<qf::Image>> icons;  // on the strip, filled vertically
    float halfHeight = 50;                     // the window's, in the strip's units (half an icon cell)

    void LateUpdate() override;
};

}  // namespace quiverfall
