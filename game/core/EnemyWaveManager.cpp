// Waves, gates and the win.
#include "game/core/EnemyWaveManager.h"

#include "engine/content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/platform/PreferenceStore.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/PlayerPrefManager.h"

namespace quiverfall {

// Turns an emptied platform into the level's next step: another wave, the later platforms, or open
// gates and an armed exit. The three platform handlers test the level's shape and can lead to
// CheckAndHandleGates, which acts only once numOfEnemies is down to zero. The gate's kick then
// calls CheckAndHandleLevelClear, which stores the win once and announces it through the event
// hub. Attach has to come first, because without a level these steps return without doing
// anything.
void EnemyWaveManager::Reflect(qf::TypeBuilder<EnemyWaveManager>& t) {
    t.Method("CheckAndHandleGates", &EnemyWaveManager::CheckAndHandleGates)
        .Method("CheckAndHandleLevelClear", &EnemyWaveManager::CheckAndHandleLevelClear);
}

void EnemyWaveManager::Attach(LevelManager& level) {
    levelManager = &level;
    // Counted once, from the first platform only; MultipleWaveSinglePlatform uses it to know which
    // wave is the last.
    numOfWaves = static_cast<int>(level.levelsData.PlatformOneEnemiesWaves.size());
}

LevelManager* EnemyWaveManager::Level() const {
    return levelManager.Get();
}

void EnemyWaveManager::EnableGate(int gateIndex) {
    LevelManager* level = Level();
    // A level may have fewer gates than callers ask for, even none, so a bad index is ignored here
    // and callers need no check.
    if (!level || gateIndex < 0 || gateIndex >= static_cast<int>(level->levelsData.Gate.size())) return;
    qf::GameObject* gate = level->levelsData.Gate[static_cast<size_t>(gateIndex)].Get();
    if (auto* collider = gate ? gate->GetComponent<qf::BoxCollider>() : nullptr) collider->SetEnabled(true);
}

void EnemyWaveManager::ActivateEnemyWave(qf::GameObject* container) {
    if (container && !container->ActiveSelf()) container->SetActive(true);
}

void EnemyWaveManager::CheckAndHandleGates() {
    LevelManager* level = Level();
    if (!level || level->levelsData.numOfEnemies > 0) return;
    EnableGate(0);
    if (level->levelsData.Gate.size() > 1) EnableGate(1);
    if (level->levelsData.levelClearTrigger) level->levelsData.levelClearTrigger->SetActive(true);
}

void EnemyWaveManager::SingleWave() {
    LevelManager* level = Level();
    if (!level || level->levelsData.levelState != LevelState::singlePlatform ||
        level->levelsData.enemyWave != EnemyWaves::singleEnemyWave)
        return;
    // The emptied platform's gate opens at once; the exit waits for the last enemy.
    EnableGate(0);
    CheckAndHandleGates();
}

void EnemyWaveManager::MultipleWaveSinglePlatform() {
    LevelManager* level = Level();
    if (!level) return;
    const LevelsData& data = level->levelsData;
    bool shape = data.levelState == LevelState::singlePlatform && data.enemyWave == EnemyWaves::multipleEnemyWave;
    // With 3 waves, wave goes 0, 1, 2 over two calls; the third call finds 2 < 2 false and goes on
    // to the gates.
    if (shape && wave < numOfWaves - 1) {
        ++wave;
        if (wave < static_cast<int>(data.PlatformOneEnemiesWaves.size()))
            ActivateEnemyWave(data.PlatformOneEnemiesWaves[static_cast<size_t>(wave)].Get());
        // The wave just started has to be fought first, so the gates are not looked at in this
        // call.
        return;
    }
    CheckAndHandleGates();
}

void EnemyWaveManager::MultiplePlatformSingleWave() {
    LevelManager* level = Level();
    if (!level) return;
    const LevelsData& data = level->levelsData;
    if (data.levelState != LevelState::multiPlatform || data.enemyWave != EnemyWaves::singleEnemyWave) return;
    if (!data.PlatformTwoEnemiesWaves.empty()) ActivateEnemyWave(data.PlatformTwoEnemiesWaves[0].Get());
    if (data.numOfEnemies <= 0) {
        CheckAndHandleGates();
        return;
    }
    // The other platforms' enemies still count, so both later platforms start together.
    if (!data.PlatformThreeEnemiesWaves.empty()) ActivateEnemyWave(data.PlatformThreeEnemiesWaves[0].Get());
}

void EnemyWaveManager::CheckAndHandleLevelClear() {
    LevelManager* level = Level();
    GameManager* gm = GameManager::Current();
    if (!level || !gm || level->levelsData.numOfEnemies > 0 || !isClear) return;
    // The level index, the stage reached, the progress bar and the stage number of one win land
    // on disk together: a kill between them would leave a stage lost or a block miscounted.
    qf::PreferenceStore::Step step;
    if (PlayerPrefManager* prefs = gm->playerPrefManager.Get()) {
        // The name is read before CheckMaxInLevelLoader, which may move the store on to another
        // stage.
        const std::string stage = gm->CurrentStageName();
        prefs->SetStage(stage, prefs->GetStage(stage) + 1);
    }
    // Needs the index raised above: winning the last of 10 levels turns 9 into 10, and only then
    // does the stage count as finished.
    gm->CheckMaxInLevelLoader();
    level->FillProgressBar();
    if (EventHandler* hub = EventHandler::Instance.Get()) hub->OnLevelClearInvoke();
    isClear = false;
}

}  // namespace quiverfall
