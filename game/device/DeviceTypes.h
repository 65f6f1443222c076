// Registers the device adaptation's components with the content.
#pragma once

namespace quiverfall {

void RegisterDeviceTypes();

}  // namespace quiverfall
