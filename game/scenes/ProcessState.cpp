// The one list of the game's process-wide values and their start values. The enemies' shared
// states (EnemyStateManager) hold nothing that changes, so they are not listed.
#include "game/scenes/ProcessState.h"

#include "game/ads/AdFrequncyManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/Analytics.h"
#include "game/ads/CCPAHandler.h"
#include "game/ads/MediationHandler.h"
#include "game/ads/UMPConsentManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/device/MemoryMonitor.h"
#include "game/device/RenderSettingsManager.h"
#include "game/enemies/EnemiesBase.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthEffects.h"
#include "game/player/SimpleCameraFollow.h"
#include "game/player/WallDetection.h"
#include "game/screens/HitSignals.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"

namespace quiverfall {

namespace {

// Clears the published handles. An object that is still in the engine can be found again
// afterwards, because MakePersistentObjects falls back to a search by type when a handle is empty.
// The ad manager has no line here: MakePersistentObjects finds it by type alone.
void ResetInstances() {
    GameManager::instance.Reset();
    EventHandler::Instance.Reset();
    SceneLoader::Instance.Reset();
    MediationHandler::Instance.Reset();
    Analytics::Instance.Reset();
    UMPConsentManager::Instance.Reset();
    CCPAHandler::Instance.Reset();
    MemoryMonitor::instance.Reset();
    RenderSettingsManager::instance.Reset();
    PlayerHealthEffects::Instance.Reset();
    PlayerAbilities::Instance.Reset();
    SimpleCameraFollow::Instance.Reset();
    DamageNumbers::Instance.Reset();
    EnemiesBase::Instance.Reset();
}

// These events are static, so a listener can outlast the scene that added it; one left behind
// would be called during the next run.
void ResetEvents() {
    MediationHandler::onLoadedRewardVideo.RemoveAllListeners();
    UMPConsentManager::consentCallback.RemoveAllListeners();
    UMPConsentManager::consentUpdatedCallback.RemoveAllListeners();
    MemoryMonitor::OnMemoryStateChanged.RemoveAllListeners();
    RenderSettingsManager::onLowOnMemoryEvent.RemoveAllListeners();
    PlayerController::deactivateIndicators.RemoveAllListeners();
}

// Plain values have no common reset, so each start value is written out here and has to stay equal
// to the one its declaration gives.
void ResetSwitches() {
    Constant::Reset();
    Logger::canLog = true;
    // Drops a requested start level, so SetStartLevel has to be called after the reset, not before
    // it.
    GameManager::ClearStartLevel();
    SceneLoader::_SceneName.clear();
    RenderSettingsManager::onLowOnMemory = false;
    RenderSettingsManager::isLowEndDevice = false;
    WallDetection::hitWall = false;
    // Assigning an empty value lets go of the callback and of whatever it captured.
    AdmobAdsManager::NotifyRewardFallback = {};
    AdmobAdsManager::isAdOpen = AdmobAdsManager::isTimeScaleChanged = AdmobAdsManager::gamePaused = false;
    AdFrequncyManager::COOLDOWN_DURATION = 6;
    AdFrequncyManager::appOpenAdFrequncyTime = 6;
    AdFrequncyManager::lastAdCloseTime = AdFrequncyManager::appOpenlastAdCloseTime = 0;
}

}  // namespace

// A new process-wide value belongs in one of these three groups, by its kind: handle, event or
// plain value. Left out, it would carry over from one run into the next.
void ResetProcessState() {
    ResetInstances();
    ResetEvents();
    ResetSwitches();
}

}  // namespace quiverfall
