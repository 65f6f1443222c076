// The hero's current platform.
#include "game/player/IdentifyEnemy.h"

#include "game/core/PlateformController.h"

namespace quiverfall {

PlateformController* IdentifyEnemy::CurrentPlateform() const { return plateformController.Get(); }

}  // namespace quiverfall
