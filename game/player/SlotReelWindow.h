// The window of one slot-machine reel: only the strip's icons that reach into the window are
// drawn; the machine's body covers the rest of them.
#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace quiverfall {

class SlotReelWindow : public qf::Component {
    QF_COMPONENT(SlotReelWindow)
public:
    qf::Handle<qf::Transform> strip;
    std::vector<qf::Handle<qf::Image>> icons;  // on the strip
    float reach = 100;  // an icon whose centre is this far from the window's centre shows nothing

    void LateUpdate() override;
};

}  // namespace quiverfall
