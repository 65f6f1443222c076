// Device questions answered by the platform services when they are present.
#include "game/shared/Platform.h"

namespace quiverfall {

bool Platform::IsInternetReachable() { return true; }

}  // namespace quiverfall
