// Level selection, level-start bookkeeping, the revive offer, the failure rewind, delayed ad
// loading, camera shake and the scene's controls.
#include "game/core/GameManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Material.h"
#include "game/ads/Analytics.h"
#include "game/ads/MediationHandler.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/LevelManager.h"
#include "game/core/LevelTemplates.h"
#include "game/core/PlayerPrefManager.h"
#include "game/core/TextFormat.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"
#include "game/screens/HudManager.h"
#include "game/screens/SceneLoader.h"
#include "game/shared/Constant.h"
#include "game/shared/Logger.h"
#include "game/shared/PlayerSettings.h"

namespace quiverfall {

// Runs a gameplay scene around one level: picks it from stored progress, builds it, and reacts to
// the hero's death or failure. Awake takes a requested start level if there is one, then
// SelectLevel finds a level that can be built and SetPrefs fills the labels and the names used for
// analytics. Start reads the camera and subscribes to the event hub. After a win
// CheckMaxInLevelLoader may advance the stored stage, which takes effect when a manager next wakes
// and selects again. The progress store is the shared state behind all this, and level selection
// cannot run without it.
void GameManager::Reflect(qf::TypeBuilder<GameManager>& t) {
    t.Field("levelLoader", &GameManager::levelLoader)
        .Field("playerPrefManager", &GameManager::playerPrefManager)
        .Field("enemyWaveManager", &GameManager::enemyWaveManager)
        .Field("hudManager", &GameManager::hudManager)
        .Field("playerSounds", &GameManager::playerSounds)
        .Field("player", &GameManager::player)
        .Field("playerArrowPoint", &GameManager::playerArrowPoint)
        .Field("revivePanel", &GameManager::revivePanel)
        .Field("effectSource", &GameManager::effectSource)
        .Field("levelNum", &GameManager::levelNum)
        .Field("levelNumBar", &GameManager::levelNumBar)
        .Field("stageText", &GameManager::stageText)
        .Field("testLevelText", &GameManager::testLevelText)
        .Field("levelProgression", &GameManager::levelProgression)
        .Field("cam", &GameManager::cam)
        .Field("camPortrate", &GameManager::camPortrate)
        .Field("camSize", &GameManager::camSize)
        .Field("speedValue", &GameManager::speedValue)
        .Field("camSettings", &GameManager::camSettings)
        .Field("attackSpeedValue", &GameManager::attackSpeedValue)
        .Method("Restart", &GameManager::Restart)
        .Method("RestartReset", &GameManager::RestartReset)
        .Method("DeletePref", &GameManager::DeletePref)
        .Method("TimeScale", &GameManager::TimeScale)
        .Method("Plus", &GameManager::Plus)
        .Method("Minuis", &GameManager::Minuis)
        .Method("IncreaseSize", &GameManager::IncreaseSize)
        .Method("DecreaseSize", &GameManager::DecreaseSize)
        .Method("UpdateCamAngle", &GameManager::UpdateCamAngle)
        .Method("CameraTransition", &GameManager::CameraTransition)
        .Method("IncreaseSpeed", &GameManager::IncreaseSpeed)
        .Method("DecreaseSpeed", &GameManager::DecreaseSpeed)
        .Method("UpdateTexture", &GameManager::UpdateTexture)
        .Method("CamSettings", &GameManager::CamSettings)
        .Method("ShakeCamera", &GameManager::ShakeCamera)
        .Method("ShowRevivePanel", &GameManager::ShowRevivePanel);
}

namespace {
// Labels are optional: one the scene leaves unset is skipped.
void SetText(const qf::Handle<qf::Text>& label, const std::string& value) {
    if (label) label->text = value;
}
}  // namespace

// The request is only kept here. ApplyStartLevel checks its range and uses it up, and a second
// call before that replaces the first.
void GameManager::SetStartLevel(int stage, int index) {
    startLevel = std::make_pair(stage, index);
}
void GameManager::ClearStartLevel() {
    startLevel.reset();
}

// Like the accessors below, gives null both when there is no manager and when its reference is
// unset, so callers test a single pointer.
PlayerPrefManager* GameManager::Store() {
    return instance ? instance->playerPrefManager.Get() : nullptr;
}
HudManager* GameManager::Hud() {
    return instance ? instance->hudManager.Get() : nullptr;
}
qf::GameObject* GameManager::Hero() {
    return instance ? instance->player.Get() : nullptr;
}
PlayerSounds* GameManager::Sounds() {
    return instance ? instance->playerSounds.Get() : nullptr;
}
EnemyWaveManager* GameManager::Waves() {
    return instance ? instance->enemyWaveManager.Get() : nullptr;
}
LevelManager* GameManager::Level() {
    return instance ? instance->levelManager.Get() : nullptr;
}

// The pointer leads into levelLoader itself, so it holds only as long as that list is not changed.
// Any index outside the list, negative ones included, gives null.
const LevelLoader* GameManager::Stage(int index) const {
    if (index < 0 || index >= static_cast<int>(levelLoader.size())) return nullptr;
    return &levelLoader[static_cast<size_t>(index)];
}

// The name is also the key under which the stage's level index is stored. It follows the stored
// stage, so the answer changes as soon as SetStageReached is called.
std::string GameManager::CurrentStageName() const {
    const LevelLoader* stage = playerPrefManager ? Stage(playerPrefManager->GetStageReached()) : nullptr;
    return stage ? stage->stageName : std::string();
}

// ---- level start -----------------------------------------------------------------------------

void GameManager::Awake() {
    // Published before the store is checked, so the static accessors find this manager even when
    // no level can be played.
    instance = this;
    if (!playerPrefManager) playerPrefManager = GetComponent<PlayerPrefManager>();
    // Past this point ApplyStartLevel, SelectLevel and SetPrefs use the store without testing it,
    // so none of them may run without one.
    if (!playerPrefManager) {
        qf::PlatformLog::Error("Quiverfall: the game manager has no progress store; no level is played");
        return;
    }
    // The start's writes (a jump's stage and index, a folded index, the count of levels
    // started) land together.
    qf::PreferenceStore::Step step;
    // Has to come before SelectLevel, which reads back the stage and index that a jump writes.
    ApplyStartLevel();
    SelectLevel();
}

void GameManager::ApplyStartLevel() {
    if (!startLevel) return;
    auto [stage, index] = *startLevel;
    // Dropped before it is checked, so a request for a level that does not exist is reported once
    // and not tried again at the next start.
    startLevel.reset();
    const LevelLoader* target = Stage(stage);
    if (!target || index < 0 || index >= static_cast<int>(target->levelname.size())) {
        qf::PlatformLog::Error("Quiverfall: there is no level " + std::to_string(stage) + ":" + std::to_string(index) +
                               " to start at; playing the stored progress");
        return;
    }
    playerPrefManager->SetStageReached(stage);
    playerPrefManager->SetStage(target->stageName, index);
    // A jump counts as a first run already made, so the store's first-run reset keeps the index.
    if (playerPrefManager->GetFirstStage() == 0) playerPrefManager->SetFirstStage(1);
}

void GameManager::SelectLevel() {
    PlayerPrefManager& prefs = *playerPrefManager;
    int reached = prefs.GetStageReached();
    const LevelLoader* stage = Stage(reached);
    // A stored stage outside the list is replaced by the last one and written back, so later reads
    // agree with the level played: with 3 stages, a stored 5 becomes 2.
    if (!stage && !levelLoader.empty()) {
        qf::PlatformLog::Error("Quiverfall: stored stage " + std::to_string(reached) +
                               " does not exist; playing stage " + std::to_string(levelLoader.size() - 1));
        reached = static_cast<int>(levelLoader.size()) - 1;
        prefs.SetStageReached(reached);
        stage = Stage(reached);
    }
    // The stage is still null here only when levelLoader is empty. Stopping on a stage without
    // levels also keeps maximumLevel from being 0 in the modulo below.
    if (!stage || stage->levelname.empty()) {
        qf::PlatformLog::Error("Quiverfall: stage " + std::to_string(reached) + " has no levels; no level is played");
        return;
    }
    maximumLevel = static_cast<int>(stage->levelname.size());
    int b = prefs.GetStage(stage->stageName);
    // After the last level of a stage without a successor play starts again at its first level;
    // a negative index (stepped down by the tuning controls) starts there too.
    prefs.SetStage(stage->stageName, b >= 0 && b < maximumLevel ? b : 0);
    // Read back after the fold, so it lies within the stage: with 10 levels, a stored 10 has
    // become 0.
    int first = prefs.GetStage(stage->stageName);
    // A broken template never leaves the player stuck: the stage's next level is played instead.
    for (int k = 0; k < maximumLevel; ++k) {
        // Wraps around so that each level of the stage is tried once: with 4 levels and first at 2
        // the order is 2, 3, 0, 1.
        int index = (first + k) % maximumLevel;
        if (!BuildLevel(*stage, index)) continue;
        // Stored before SetPrefs, which takes the level number from the store and would otherwise
        // show the level that failed to build.
        if (index != first) prefs.SetStage(stage->stageName, index);
        SetPrefs();
        return;
    }
    qf::PlatformLog::Error("Quiverfall: no level of stage '" + stage->stageName + "' can be built");
}

// The index must lie within the stage, as SelectLevel ensures. A template that fails to load
// returns false before anything is created, so the caller can go straight on to the next level.
bool GameManager::BuildLevel(const LevelLoader& stage, int index) {
    const std::string& name = stage.levelname[static_cast<size_t>(index)];
    LevelTemplateResult found = LoadLevelTemplate(name);
    if (!found.Ok()) {
        qf::PlatformLog::Error("Quiverfall: level '" + name + "' of stage '" + stage.stageName +
                               "' cannot be played: " + found.error);
        return false;
    }
    qf::GameObject* copy = qf::Engine::Current().Instantiate(*found.levelTemplate);
    level = copy;
    levelManager = copy->GetComponent<LevelManager>();
    // Attach reads the level's wave list at once, so it is given the finished copy and not the
    // template.
    if (levelManager && enemyWaveManager) enemyWaveManager->Attach(*levelManager);
    return true;
}

void GameManager::SetPrefs() {
    PlayerPrefManager& prefs = *playerPrefManager;
    const std::string stageName = CurrentStageName();
    // The store counts levels from 0 and the labels from 1: a stored 4 shows as "Lv. 5" and is
    // reported as "Level5", while Constant::currentLevel stays 4.
    levelNo = prefs.GetStage(stageName) + 1;
    const std::string number = std::to_string(levelNo);
    SetText(levelNum, "Level " + number + " in this adventure");
    SetText(levelNumBar, "Lv. " + number);
    // The bar has six steps, so a stored value of 3 fills half of it.
    if (levelProgression) levelProgression->SetFillAmount(static_cast<float>(prefs.GetFillbarValue()) / 6.0f);
    SetText(testLevelText, number);
    // Remembered from the start of the level, because the stored stage can move on before a
    // failure is reported.
    currentStageForEvent = prefs.GetStageReached();
    Logger::Log("Level is " + number);
    currentLevelForEvent = "Level" + number;
    Constant::currentLevel = prefs.GetStage(stageName);
    if (Analytics* analytics = Analytics::Instance.Get())
        analytics->LogDesignEvent("Level:Started:" + stageName + ":" + currentLevelForEvent);
    // Goes up each time a level is started, so replaying the same level counts again.
    prefs.SetCurrentLevel(prefs.GetCurrentLevel() + 1);
    SetText(stageText, "Stage No. " + FormatNumber(std::round(prefs.GetStageDisplayTextUI() + 1)));
    Logger::Log("currentStageForEvent is " + std::to_string(currentStageForEvent));
    Logger::Log("currentLevelForEvent is " + currentLevelForEvent);
}

void GameManager::Start() {
    if (cam) {
        orthographicValue = cam->lens.orthographicSize;
        SetText(camSize, "CamSize " + FormatNumber(orthographicValue));
    }
    camOne = cam;
    camTwo = camPortrate;
    // Looked up once here; PlayerCurrentPlateform answers null while it is unset.
    if (player) playerEnemyFinder = player->GetComponent<IdentifyEnemy>();
    // The hub publishes itself in its own Awake, so looking it up in Start does not depend on
    // which Awake ran first.
    if (EventHandler* hub = EventHandler::Instance.Get()) {
        // Bound to this object, so a raise skips both listeners once the manager is destroyed and
        // no removal is needed.
        hub->OnPlayerDeath.Add(this, &GameManager::ShowReviveWithDelay);
        hub->OnLevelFailed.Add(this, &GameManager::ResetLevelData);
    } else {
        qf::PlatformLog::Error(
            "Quiverfall: no event hub in the scene; the game manager hears no hero death or failure");
    }
}

void GameManager::OnApplicationQuit() {
    if (playerPrefManager) playerPrefManager->SetCanPlay(0);
}

// ---- progress --------------------------------------------------------------------------------

void GameManager::CheckMaxInLevelLoader() {
    if (!playerPrefManager) return;
    PlayerPrefManager& prefs = *playerPrefManager;
    int reached = prefs.GetStageReached();
    // Expects the index already raised by the win. With 10 levels an index of 10 moves on to the
    // next stage; on the last stage nothing changes here, and SelectLevel folds the 10 back to 0
    // at the next start.
    if (prefs.GetStage(CurrentStageName()) >= maximumLevel && reached < static_cast<int>(levelLoader.size()) - 1) {
        prefs.SetStageReached(reached + 1);
        Logger::Log("Stage Reached is " + std::to_string(reached + 1));
    }
}

void GameManager::ShowReviveWithDelay() {
    Invoke("ShowRevivePanel", 2, [this] { ShowRevivePanel(); });
}

// Also registered by name in Reflect; a call made that way opens the panel without the two-second
// wait.
void GameManager::ShowRevivePanel() {
    if (revivePanel) revivePanel->SetActive(true);
}

void GameManager::ResetLevelData() {
    // The rewind comes before the analytics check, so progress is reset even when there is no
    // analytics object.
    if (playerPrefManager) playerPrefManager->ResetLevelData();
    Analytics* analytics = Analytics::Instance.Get();
    if (!analytics) return;
    // Uses the stage and level noted by SetPrefs, not the store, so the rewind above cannot change
    // which level is reported as failed.
    const LevelLoader* stage = Stage(currentStageForEvent);
    const std::string stageName = stage ? stage->stageName : std::string();
    analytics->LogDesignEvent("Level:Fail:" + stageName + ":" + currentLevelForEvent);
    analytics->LogProgressionEvent(GAProgressionStatus::Fail, stageName, currentLevelForEvent);
}

// ---- ads -------------------------------------------------------------------------------------

void GameManager::LoadAdWithDelay(bool iAD, float delay) {
    StartRoutine(AdAfterDelay(iAD, delay));
}

// The arguments are taken by value because the routine goes on after its caller has returned.
qf::Routine GameManager::AdAfterDelay(bool iAD, float delay) {
    co_await qf::WaitForSeconds(delay);
    // Looked up after the wait, so a handler that appeared or went away meanwhile is seen as it is
    // now.
    MediationHandler* ads = MediationHandler::Instance.Get();
    if (!ads) co_return;
    // True asks for an interstitial, false for a rewarded video; an ad that is already loaded is
    // not requested again.
    if (iAD) {
        if (!ads->IsInterstitialAdReady()) ads->LoadInterstitial();
    } else if (!ads->IsRewardedAdReady()) {
        ads->LoadRewardedVideo();
    }
}

PlateformController* GameManager::PlayerCurrentPlateform() const {
    return playerEnemyFinder ? playerEnemyFinder->CurrentPlateform() : nullptr;
}

// ---- cameras ---------------------------------------------------------------------------------

namespace {
bool IsActive(const qf::Handle<qf::VirtualCamera>& camera) {
    // A camera whose parent is switched off counts as inactive too, even if its own flag is on.
    return camera && camera->gameObject->ActiveInHierarchy();
}
}  // namespace

// When both cameras are active camPortrate wins. Null means neither is, and callers have to test
// for it.
qf::VirtualCamera* GameManager::LiveCamera() const {
    if (IsActive(camPortrate)) return camPortrate.Get();
    if (IsActive(cam)) return cam.Get();
    return nullptr;
}

// Returns without waiting for the shake to end; the routine sets the noise back to 0 itself.
void GameManager::ShakeCamera(float intensity) {
    StartRoutine(Shake(intensity));
}

qf::Routine GameManager::Shake(float intensity) {
    // Shakes may overlap: the first to end silences the noise.
    auto liveNoise = [this]() -> qf::VirtualCamera* { return IsActive(camPortrate) ? camTwo.Get() : camOne.Get(); };
    // A player who asked for less shaking gets a quarter of every shake.
    if (settings::ReducedShake()) intensity *= settings::kReducedShakeShare;
    if (qf::VirtualCamera* c = liveNoise()) c->noise.amplitudeGain = intensity;
    co_await qf::WaitForSeconds(ws);
    if (qf::VirtualCamera* c = liveNoise()) c->noise.amplitudeGain = 0;
}

void GameManager::IncreaseSize() {
    orthographicValue += 1;
    UpdateCameraDistance();
}

void GameManager::DecreaseSize() {
    orthographicValue -= 1;
    UpdateCameraDistance();
}

void GameManager::UpdateCameraDistance() {
    // The value and its label change even with no active camera; the next change made while one is
    // active then applies the whole accumulated value.
    if (qf::VirtualCamera* live = LiveCamera()) live->body.cameraDistance = orthographicValue;
    SetText(camSize, "CamSize " + FormatNumber(orthographicValue));
}

void GameManager::UpdateCamAngle(float angle) {
    // Replaces the whole rotation: only the tilt around x is kept, and any turn around y or z goes
    // back to 0.
    if (qf::VirtualCamera* live = LiveCamera()) live->transform->SetEulerAngles({angle, 0, 0});
}

void GameManager::CameraTransition() {
    // Decided by what is really active and not by isIsoView, so a camera switched elsewhere does
    // not put the toggle out of step.
    if (IsActive(camPortrate)) {
        camPortrate->gameObject->SetActive(false);
        if (cam) cam->gameObject->SetActive(true);
        isIsoView = true;
    } else {
        if (camPortrate) camPortrate->gameObject->SetActive(true);
        if (cam) cam->gameObject->SetActive(false);
        isIsoView = false;
    }
}

void GameManager::CamSettings() {
    // Each object flips its own flag, so a set that starts with some on and some off stays mixed.
    for (auto& object : camSettings)
        if (object) object->SetActive(!object->ActiveSelf());
}

// ---- tuning ----------------------------------------------------------------------------------

void GameManager::TimeScale(int value) {
    // The value is a whole number: 0 stops scaled time, 1 is normal speed, and nothing in between
    // can be asked for.
    qf::Time::SetTimeScale(static_cast<float>(value));
    auto* controller = player ? player->GetComponent<PlayerController>() : nullptr;
    // A missing hero or controller counts as not alive, so the abilities canvas is not opened for
    // a dead or absent hero.
    bool heroAlive = controller && !controller->isDead;
    if (levelManager && levelManager->haveAbilities && heroAlive)
        if (PlayerAbilities* abilities = PlayerAbilities::Instance.Get()) abilities->canvasOn();
}

void GameManager::Plus() {
    if (!playerPrefManager) return;
    PlayerPrefManager& prefs = *playerPrefManager;
    const std::string stageName = CurrentStageName();
    // May reach maximumLevel, one past the last index, just as winning the last level does;
    // SelectLevel folds it to 0 at the next start.
    if (prefs.GetStage(stageName) < maximumLevel) prefs.SetStage(stageName, prefs.GetStage(stageName) + 1);
    temp = prefs.GetStage(stageName) + 1;
    SetText(testLevelText, std::to_string(temp));
    if (levelManager) levelManager->FillProgressBar();
    // Values 0 to 5 belong to one block of six; a 6 starts the next block at 0 and raises the
    // displayed stage number by one.
    if (prefs.GetFillbarValue() > 5) {
        prefs.SetFillbarValue(0);
        prefs.SetStageDisplayTextUI(prefs.GetStageDisplayTextUI() + 1);
    }
}

void GameManager::Minuis() {
    if (!playerPrefManager) return;
    const std::string stageName = CurrentStageName();
    playerPrefManager->SetStage(stageName, playerPrefManager->GetStage(stageName) - 1);
    temp2 = playerPrefManager->GetStage(stageName);
    SetText(testLevelText, std::to_string(temp2));
}

void GameManager::IncreaseSpeed() {
    attackSpeedValue += 0.5f;
    // The animation is given the new total, not the step: going from 1.0 to 1.5 passes 1.5. The
    // total is kept even when there is no hero to apply it to.
    if (auto* animation = player ? player->GetComponent<PlayerAnimationController>() : nullptr)
        animation->AttackSpeedIncrease(attackSpeedValue);
    SetText(speedValue, "AttackSpeed" + FormatNumber(attackSpeedValue));
}

void GameManager::DecreaseSpeed() {
    attackSpeedValue -= 0.5f;
    if (auto* animation = player ? player->GetComponent<PlayerAnimationController>() : nullptr)
        animation->AttackSpeedIncrease(attackSpeedValue);
    SetText(speedValue, "AttackSpeed" + FormatNumber(attackSpeedValue));
}

void GameManager::UpdateTexture() {
    // The empty-list test also protects the modulo below, which would otherwise divide by zero.
    if (FloorsAndWalls.empty() || !floorAndWallMat) return;
    if (textureIndex < 0 || textureIndex >= static_cast<int>(FloorsAndWalls.size())) textureIndex = 0;
    floorAndWallMat->mainTexture = FloorsAndWalls[static_cast<size_t>(textureIndex)];
    // textureIndex names the texture for the next call, so three textures are applied in the order
    // 0, 1, 2, 0.
    textureIndex = (textureIndex + 1) % static_cast<int>(FloorsAndWalls.size());
}

// ---- scene loads -----------------------------------------------------------------------------

void GameManager::Restart() {
    // No progress is changed here; the level played next follows from what is stored when a
    // GameManager wakes again.
    LoadTarget(SceneName::Loading);
}
void GameManager::RestartReset() {
    LoadTarget(SceneName::Loading);
}

void GameManager::DeletePref() {
    qf::PreferenceStore::Instance().DeleteAll();
    // Written after the wipe, which would otherwise erase the flag as well.
    if (playerPrefManager) playerPrefManager->SetCanPlay(1);
    LoadTarget(SceneName::DuskmarchGameplay);
}

void GameManager::LoadTarget(SceneName target) {
    // With a SceneLoader the target is noted in sceneName before the load begins. Without one the
    // engine loads the scene by name, so a restart does not depend on a loader being present.
    if (SceneLoader* loader = SceneLoader::Instance.Get()) {
        loader->sceneName = target;
        loader->LoadSceneAsync(target);
        return;
    }
    qf::Engine::Current().Scenes().LoadSceneAsync(SceneNameText(target));
}

}  // namespace quiverfall
