// The two layers of an enemy's floating health bar: one that shows the health at once and one
// that follows it slowly.
#pragma once

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"

namespace quiverfall {

class HealthBarHandler : public qf::Component {
    QF_COMPONENT(HealthBarHandler)
public:
    static void Reflect(qf::TypeBuilder<HealthBarHandler>& t);

    qf::Handle<qf::Image> simpleBar;
    qf::Handle<qf::Image> lerpingBar;
};

}  // namespace quiverfall
