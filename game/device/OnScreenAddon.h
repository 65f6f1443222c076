// Puts its object on the off-screen indicator, so an arrow at the screen's edge points to it
// while it is out of view: 2 s after the object is enabled, and off again when it is disabled.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"

namespace quiverfall {

class OnScreenAddon : public qf::Component {
    QF_COMPONENT(OnScreenAddon)
public:
    static void Reflect(qf::TypeBuilder<OnScreenAddon>& t);

    void OnEnable() override;
    void OnDisable() override;

private:
    void Register();
};

}  // namespace quiverfall
