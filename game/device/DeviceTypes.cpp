// The fields of the device adaptation's components and records, by the names templates use.
#include "game/device/DeviceTypes.h"

#include "engine/content/Content.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/OnScreenAddon.h"
#include "game/device/QualityParameters.h"
#include "game/device/RenderSettingsManager.h"
#include "game/device/TextureSearcher.h"

namespace quiverfall {

// Ties the names used in templates to the C++ members of the device code and registers the
// component types. Each Reflect describes one type to a builder, and RegisterDeviceTypes hands the
// components to the content. The strings are the contract with the templates: a member can be
// renamed freely, but a changed string no longer matches the content that uses it.
void QualityParameters::Reflect(qf::TypeBuilder<QualityParameters>& t) {
    t.Field("profileAdjusted", &QualityParameters::profileAdjusted)
        .Field("myDeviceTier", &QualityParameters::myDeviceTier)
        .Field("deviceScore", &QualityParameters::deviceScore)
        .Field("mainCamFar", &QualityParameters::mainCamFar)
        .Field("secondaryCamFar", &QualityParameters::secondaryCamFar)
        .Field("shadowSettings", &QualityParameters::shadowSettings)
        .Field("activateHighMeshSet", &QualityParameters::activateHighMeshSet);
}

// The two device scores are the limits that OptimizeForDevice compares the machine score with, so
// a template can tune the tiering.
void RenderSettingsManager::Reflect(qf::TypeBuilder<RenderSettingsManager>& t) {
    t.Field("performancePopup", &RenderSettingsManager::performancePopup)
        .Field("qualityPreset", &RenderSettingsManager::qualityPreset)
        .Field("minimumDeviceScore", &RenderSettingsManager::minimumDeviceScore)
        .Field("lowTierDeviceScore", &RenderSettingsManager::lowTierDeviceScore)
        .Method("ResetLowOnMemoryFlag", &RenderSettingsManager::ResetLowOnMemoryFlag);
}

void MemoryMonitor::Reflect(qf::TypeBuilder<MemoryMonitor>& t) {
    // This is the same name that Start passes to Invoke.
    t.Method("EvaluateMemoryState", &MemoryMonitor::EvaluateMemoryState);
}

void TextureSearcher::Reflect(qf::TypeBuilder<TextureSearcher>& t) {
    t.Field("texturesToSearch", &TextureSearcher::texturesToSearch)
        .Field("foundTextures", &TextureSearcher::foundTextures)
        .Field("allUniqueTexturesInScene", &TextureSearcher::allUniqueTexturesInScene);
}

// Nothing here can be set from a template, as the delay and the indicator style are constants in
// the component's source.
void OnScreenAddon::Reflect(qf::TypeBuilder<OnScreenAddon>&) {}

void RegisterDeviceTypes() {
    using qf::ComponentTypes;
    // QualityParameters is not registered here because it is a plain struct, not a component.
    ComponentTypes::Register<MemoryMonitor>();
    ComponentTypes::Register<RenderSettingsManager>();
    ComponentTypes::Register<TextureSearcher>();
    ComponentTypes::Register<OnScreenAddon>();
}

}  // namespace quiverfall
