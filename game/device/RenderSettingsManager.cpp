// The render settings manager's life, its low-memory reaction, the pause and focus flags that
// hold it back, and the ad code's memory gate.
#include "game/device/RenderSettingsManager.h"

#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/QualitySettings.h"
#include "game/ads/Analytics.h"
#include "game/shared/Constant.h"

namespace quiverfall {

// Keeps one manager alive across scenes, starts the device measurement and lowers quality when the
// system warns of low memory. OnLowMemory ignores a warning while the game is paused, unfocused or
// still in the wait after an earlier one; otherwise it cuts frame rate and texture resolution and
// sets the flag that the ad check reads later. Awake has to publish the instance before OnEnable
// runs, because only the published manager subscribes to the warning.
void RenderSettingsManager::Reflect(qf::TypeBuilder<RenderSettingsManager>& t) {
    t.Field("performancePopup", &RenderSettingsManager::performancePopup)
        .Field("qualityPreset", &RenderSettingsManager::qualityPreset)
        .Field("minimumDeviceScore", &RenderSettingsManager::minimumDeviceScore)
        .Field("lowTierDeviceScore", &RenderSettingsManager::lowTierDeviceScore)
        .Method("ResetLowOnMemoryFlag", &RenderSettingsManager::ResetLowOnMemoryFlag);
}

namespace {
constexpr float kVeryLowRam = 2.3f;  // GB
constexpr int kLowGraphicsMemoryMB = 500;
constexpr int kLowMemoryFrameRate = 30;
constexpr float kPlayerCameraFar = 50;
constexpr float kSecondaryCameraFar = 9;
constexpr float kPopupDelay = 0.2f;
constexpr float kPopupSeconds = 3;
constexpr float kFlagClearDelay = 3;  // after resuming or regaining focus
// Seconds before another warning is acted on, drawn at random between these two.
constexpr float kMinLowMemoryPause = 4, kMaxLowMemoryPause = 6;
}  // namespace

// Copies the authored fields and leaves the measures and flags at their defaults. A copied
// subscribed flag would stop the copy from adding its own listener, and a copied listener id would
// let its OnDestroy remove the original's.
RenderSettingsManager::RenderSettingsManager(const RenderSettingsManager& other)
    : qf::Component(other),
      performancePopup(other.performancePopup),
      qualityPreset(other.qualityPreset),
      minimumDeviceScore(other.minimumDeviceScore),
      lowTierDeviceScore(other.lowTierDeviceScore) {}

void RenderSettingsManager::Awake() {
    if (instance && instance.Get() != this) {
        qf::Engine::Current().Destroy(gameObject);
        return;
    }
    instance = this;
    qf::Engine::Current().DontDestroyOnLoad(gameObject);
}

void RenderSettingsManager::OnEnable() {
    // Enabling again must not add a second listener, and a duplicate that Awake is destroying must
    // add none.
    if (subscribed || instance.Get() != this) return;
    subscribed = true;
    lowMemoryListener = qf::AppEvents::OnLowMemory().AddListener([this] { OnLowMemory(); });
}

void RenderSettingsManager::OnDestroy() {
    // The listener captures this manager, so it has to be removed before the object is gone.
    if (subscribed) qf::AppEvents::OnLowMemory().RemoveListener(lowMemoryListener);
    subscribed = false;
}

void RenderSettingsManager::Start() {
    CalculateSystemScore();
}

// ---- the low-memory reaction -----------------------------------------------------------------

void RenderSettingsManager::OnLowMemory() {
    if (applicationLostFocus || appWentInBackground || lowOnMemorySet) return;
    SetAndroidFrameRateTo(kLowMemoryFrameRate);
    // totalRam is still 0 until the device has been measured, so a warning that comes before that
    // takes the very-low-memory path.
    if (totalRam < kVeryLowRam || qf::DeviceInfo::GraphicsMemoryMB() < kLowGraphicsMemoryMB) {
        HandleVeryLowMemoryDevice();
    } else {
        // A stronger device gives up one texture step for each handled warning: limit 0 becomes 1,
        // the next warning makes it 2, and later ones leave it there.
        IncreaseTextureQualityLimitByOneStepUpTo(TextureSizes::Quater);
        OptimizeGameplay();
    }
    // Warnings that arrive from here until the timer below fires return at the top, so one
    // shortage does not cut the textures several steps in a row.
    lowOnMemorySet = true;
    qf::AppEvents::ReleaseUnusedResources();
    // From now on CanShowAdOnLowMemory compares real memory, unless ads are forced, instead of
    // agreeing at once.
    onLowOnMemory = true;
    if (Analytics* analytics = Analytics::Instance.Get())
        analytics->LogDesignEvent("RenderSettings:OnLowMemory:OptimizingMemory");
    Invoke("ResetLowOnMemoryFlag", qf::Random::Range(kMinLowMemoryPause, kMaxLowMemoryPause),
           [this] { ResetLowOnMemoryFlag(); });
}

void RenderSettingsManager::HandleVeryLowMemoryDevice() {
    isLowEndDevice = true;
    Constant::explicitPlayerCameraFar = kPlayerCameraFar;
    Constant::explicitSecondaryCameraFar = kSecondaryCameraFar;
    // OnLowMemory has already set this rate, but the start-up tiering calls this method directly
    // and relies on it being set here.
    SetAndroidFrameRateTo(kLowMemoryFrameRate);
    LowerTextureLimit(TextureSizes::Quater);
    OptimizeGameplay();
    onLowOnMemoryEvent.Invoke();
}

void RenderSettingsManager::OptimizeGameplay() {
    Constant::isLowEndDevice = true;
    StartRoutine(ShowPerformancePopup());
}

qf::Routine RenderSettingsManager::ShowPerformancePopup() {
    co_await qf::WaitForSeconds(kPopupDelay);
    // The handle is tested after each wait because the notice may have been destroyed while the
    // routine slept, for instance by a scene change.
    if (performancePopup) performancePopup->SetActive(true);
    co_await qf::WaitForSeconds(kPopupSeconds);
    if (performancePopup) performancePopup->SetActive(false);
}

void RenderSettingsManager::IncreaseTextureQualityLimitByOneStepUpTo(TextureSizes limit) {
    const int current = qf::QualitySettings::TextureLimit();
    if (current < static_cast<int>(limit)) qf::QualitySettings::SetTextureLimit(current + 1);
}

// A device short of graphics memory gets exactly `limit`, even from a coarser one.
void RenderSettingsManager::LowerTextureLimit(TextureSizes limit) {
    // A higher limit means smaller textures. With a limit of Quater (2), a current 0 or 1 becomes
    // 2 and a 3 stays, but below 500 MB of graphics memory the 3 becomes 2 as well.
    if (qf::DeviceInfo::GraphicsMemoryMB() < kLowGraphicsMemoryMB ||
        qf::QualitySettings::TextureLimit() < static_cast<int>(limit))
        qf::QualitySettings::SetTextureLimit(static_cast<int>(limit));
}

void RenderSettingsManager::SetAndroidFrameRateTo(int target) {
    qf::QualitySettings::SetTargetFrameRate(target);
}

// ---- pause and focus ---------------------------------------------------------------------------

// A warning right after coming back is the system reclaiming what it lent the other apps, not a
// sign that the game itself is short: the flags hold the reaction back for 3 s.
void RenderSettingsManager::OnApplicationPause(bool paused) {
    if (paused) {
        qf::PlatformLog::Info("Application paused");
        CancelInvoke("ClearBackground");  // a resume's pending clear must not end a new pause
        appWentInBackground = true;
        return;
    }
    qf::PlatformLog::Info("Application resumed");
    if (appWentInBackground) Invoke("ClearBackground", kFlagClearDelay, [this] { appWentInBackground = false; });
}

void RenderSettingsManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        // Without this, regaining focus at 0 s and losing it again at 2 s would let the first
        // clear, due at 3 s, drop the flag while the game is still unfocused.
        CancelInvoke("ClearLostFocus");
        applicationLostFocus = true;
        qf::PlatformLog::Info("Application lost focus");
        return;
    }
    qf::PlatformLog::Info("Application gained focus");
    if (applicationLostFocus) Invoke("ClearLostFocus", kFlagClearDelay, [this] { applicationLostFocus = false; });
}

// ---- the ad memory gate ------------------------------------------------------------------------

bool RenderSettingsManager::CanShowAdOnLowMemory(float requiredMem) {
    if (Constant::forceShowOnLowMemory || !onLowOnMemory) return true;
    // An exact match is refused: 100 MB required with 100 MB available gives false.
    const bool enough = requiredMem < static_cast<float>(GetAvailableMemory());
    qf::PlatformLog::Info(enough ? "We have enough memory to show an ad" : "We don't have enough memory to show an ad");
    return enough;
}

int RenderSettingsManager::GetAvailableMemory() const {
    // Dividing in 64 bits before narrowing keeps byte counts above 2 GB from overflowing an int.
    // The remainder is dropped, so 157286399 bytes, one short of 150 MB, reads as 149.
    const int64_t megabytes = qf::DeviceInfo::Ram().availableBytes / 1048576;
    return static_cast<int>(megabytes);
}

}  // namespace quiverfall
