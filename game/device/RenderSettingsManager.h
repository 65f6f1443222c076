// The render settings manager: measures the device once at start and sorts it into a quality
// tier, reacts to the system's low-memory warning by lowering frame rate and texture resolution
// (with a short performance notice), and answers the ad code's memory questions. One per game,
// kept across scene loads.
#pragma once

#include <string>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/render/Texture.h"
#include "game/device/DeviceTier.h"
#include "game/device/QualityParameters.h"

namespace quiverfall {

class RenderSettingsManager : public qf::Component {
    QF_COMPONENT(RenderSettingsManager)
public:
    RenderSettingsManager() = default;
    RenderSettingsManager(const RenderSettingsManager& other);  // a copy starts unsubscribed

    static void Reflect(qf::TypeBuilder<RenderSettingsManager>& t);

    static inline qf::Handle<RenderSettingsManager> instance;
    // Raised by the very-low-memory handling.
    static inline qf::Event<> onLowOnMemoryEvent;
    // A low-memory warning has been handled in this run; never cleared.
    static inline bool onLowOnMemory = false;
    // The device counts as low-end: the ad code waits longer before its loads. Apart from
    // Constant::isLowEndDevice, which every weak or mid-tier device gets.
    static inline bool isLowEndDevice = false;

    qf::Handle<qf::GameObject> performancePopup;  // the performance notice
    QualityParameters qualityPreset;

    // The device measures: memory in GB (MB / 1000), processor GHz and count, and the score
    // GHz x RAM x processors + processors x graphics memory.
    std::string deviceModel;
    float machineScore = 0;
    float totalRam = 0;
    float gpuMem = 0;
    float _deviceProcessorFrequency = 0;
    float _deviceProcessorCount = 0;
    float minimumDeviceScore = 50;
    float lowTierDeviceScore = 20;

    // A low-memory warning is being handled; later ones are ignored until it is cleared.
    bool lowOnMemorySet = false;
    // The game is, or was within the last 3 s, paused or unfocused.
    bool appWentInBackground = false;
    bool applicationLostFocus = false;

    // ---- the ad code's memory gate ---------------------------------------------------------
    // Memory allows an ad to be loaded or shown (always, on this game's devices).
    static bool CanServeAd() { return true; }
    // A low-end device short of memory: only then do ads obey the cooldown (never, here).
    static bool LowEndDeviceOnLowMemory() { return false; }
    // True unless memory ran low in this run and the remote switch does not force ads; then
    // whether `requiredMem` MB is less than what is available.
    bool CanShowAdOnLowMemory(float requiredMem);
    // Available RAM in whole MB.
    int GetAvailableMemory() const;

    // ---- measurement and tiers (RenderQualityTiers.cpp) --------------------------------------
    // The start-up tiering: measure, then keep the quality of a strong device or choose a tier.
    void CalculateSystemScore();
    void MeasureDevice();
    bool ShouldSkipOptimization() const;
    void OptimizeForDevice();
    // 40 frames a second, half-size textures, the gameplay optimisation.
    void SetQualityForMidTierDevice();
    bool IsMidTierDevice() const;
    bool IsLowEndDevice() const;
    bool IsVeryLowEndDevice() const;
    void SetAndroidFrameRateTo(int target);
    // Halves a readable texture.
    void ResizeTexture(qf::Texture& texture);
    void DisableAnisotropicTextureAndVSync();
    void SetTargetFrameRate() {}

    // ---- the low-memory reaction -----------------------------------------------------------
    void OnLowMemory();
    // Short camera far distances, 30 frames a second, quarter-size textures, the low-end flags.
    void HandleVeryLowMemoryDevice();
    // Constant::isLowEndDevice, and the performance notice 0.2 s later for 3 s.
    void OptimizeGameplay();
    void IncreaseTextureQualityLimitByOneStepUpTo(TextureSizes limit);
    void LowerTextureLimit(TextureSizes limit);
    void ResetLowOnMemoryFlag() { lowOnMemorySet = false; }

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    qf::Routine ShowPerformancePopup();
    qf::ListenerId lowMemoryListener = 0;
    bool subscribed = false;
};

}  // namespace quiverfall
