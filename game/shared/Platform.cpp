// Device questions answered by the platform services when they are present.
#include "game/shared/Platform.h"

#include "engine/platform/DeviceInfo.h"

namespace quiverfall {

bool Platform::IsInternetReachable() {
    return qf::DeviceInfo::InternetReachability() != qf::NetworkReachability::NotReachable;
}

}  // namespace quiverfall
