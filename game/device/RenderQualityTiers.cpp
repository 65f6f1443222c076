// The start-up tiering: the device is measured and sorted by memory and score. Strong devices
// keep the project's quality, mid-tier ones get 40 frames a second and half-size textures,
// weak ones the very-low-memory handling.
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/QualitySettings.h"
#include "game/device/RenderSettingsManager.h"

namespace quiverfall {

namespace {
// Memory in GB as the measures hold it (MB / 1000); float literals, so a device of exactly
// 2200 MB reads as 2.2 on both sides of a comparison.
constexpr float kSkipRam = 3.5f, kSkipGpu = 0.8f;
constexpr float kVeryLowRam = 2.2f;
constexpr float kMidLowRam = 2.3f, kMidHighRam = 4.4f;
constexpr float kMidMaxGpu = 1.2f;
constexpr int kLowGraphicsMemoryMB = 500;
constexpr int kMidTierFrameRate = 40;
}  // namespace

void RenderSettingsManager::CalculateSystemScore() {
    isLowEndDevice = false;
    MeasureDevice();
    if (ShouldSkipOptimization()) return;
    OptimizeForDevice();
}

void RenderSettingsManager::MeasureDevice() {
    deviceModel = qf::DeviceInfo::DeviceModel();
    totalRam = static_cast<float>(qf::DeviceInfo::SystemMemoryMB()) / 1000.0f;
    gpuMem = static_cast<float>(qf::DeviceInfo::GraphicsMemoryMB()) / 1000.0f;
    _deviceProcessorCount = static_cast<float>(qf::DeviceInfo::ProcessorCount());
    _deviceProcessorFrequency = static_cast<float>(qf::DeviceInfo::ProcessorFrequencyMHz()) / 1000.0f;
    machineScore = _deviceProcessorFrequency * totalRam * _deviceProcessorCount + _deviceProcessorCount * gpuMem;
}

bool RenderSettingsManager::ShouldSkipOptimization() const {
    return totalRam >= kSkipRam && gpuMem >= kSkipGpu;
}

void RenderSettingsManager::OptimizeForDevice() {
    const float ram = totalRam;
    const float score = machineScore;
    const bool midRam = ram > kMidLowRam && ram < kMidHighRam;
    if (ram <= kVeryLowRam || score < lowTierDeviceScore) {
        HandleVeryLowMemoryDevice();
    } else if (qf::DeviceInfo::GraphicsMemoryMB() < kLowGraphicsMemoryMB || score < minimumDeviceScore) {
        if (midRam && gpuMem <= kMidMaxGpu)
            SetQualityForMidTierDevice();
        else
            HandleVeryLowMemoryDevice();
    } else if (midRam) {
        SetQualityForMidTierDevice();
    }
}

void RenderSettingsManager::SetQualityForMidTierDevice() {
    SetAndroidFrameRateTo(kMidTierFrameRate);
    LowerTextureLimit(TextureSizes::Half);
    OptimizeGameplay();
}

bool RenderSettingsManager::IsMidTierDevice() const {
    return totalRam > kMidLowRam && totalRam < kMidHighRam;
}

bool RenderSettingsManager::IsLowEndDevice() const {
    return qf::DeviceInfo::GraphicsMemoryMB() < kLowGraphicsMemoryMB;
}

bool RenderSettingsManager::IsVeryLowEndDevice() const {
    return totalRam < kMidLowRam;
}

void RenderSettingsManager::ResizeTexture(qf::Texture& texture) {
    if (!texture.IsReadable()) return;
    texture.Resize(texture.Width() / 2, texture.Height() / 2);
    texture.Apply();
}

void RenderSettingsManager::DisableAnisotropicTextureAndVSync() {
    if (qf::QualitySettings::Anisotropic() != qf::AnisotropicFiltering::Disable)
        qf::QualitySettings::SetAnisotropicFiltering(qf::AnisotropicFiltering::Disable);
    if (qf::QualitySettings::VSyncCount() > 0) qf::QualitySettings::SetVSyncCount(0);
}

}  // namespace quiverfall
