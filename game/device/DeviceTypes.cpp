// Registers the device adaptation's components; each declares its fields beside its class.
#include "game/device/DeviceTypes.h"

#include "engine/content/Content.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/OnScreenAddon.h"
#include "game/device/RenderSettingsManager.h"
#include "game/device/TextureSearcher.h"

namespace quiverfall {

void RegisterDeviceTypes() {
    using qf::ComponentTypes;
    // QualityParameters is not registered here because it is a plain struct, not a component.
    ComponentTypes::Register<MemoryMonitor>();
    ComponentTypes::Register<RenderSettingsManager>();
    ComponentTypes::Register<TextureSearcher>();
    ComponentTypes::Register<OnScreenAddon>();
}

}  // namespace quiverfall
