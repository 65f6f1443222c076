// The health bar's images, by the names the bar template uses.
#include "game/screens/HealthBarHandler.h"

#include "engine/content/Content.h"

namespace quiverfall {

void HealthBarHandler::Reflect(qf::TypeBuilder<HealthBarHandler>& t) {
    t.Field("simpleBar", &HealthBarHandler::simpleBar).Field("lerpingBar", &HealthBarHandler::lerpingBar);
}

}  // namespace quiverfall
