// Runs one level, from the moment its template is built until the gameplay scene is loaded
// again: the fade in from white, the level-start event, the hero's placement, the enemy spawn,
// the count of deaths that hands cleared platforms to the wave sequencer, the coin collection,
// the progress bar and the level's analytics.
#pragma once

#include <string>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/core/LevelData.h"
#include "game/player/AllPlayerAbilities.h"

namespace quiverfall {

class GameManager;
class PlateformController;
class PlayerController;

class LevelManager : public qf::Component {
    QF_COMPONENT(LevelManager)
public:
    static void Reflect(qf::TypeBuilder<LevelManager>& t);

    // ---- authored on the level template ----
    DifficultyLevel difficultyLevel = DifficultyLevel::Easy;  // which enemy lists spawn
    LevelsData levelsData;
    bool haveAbilities = false;  // the ability slot machine opens before the enemies come
    std::vector<AllPlayerAbilities> allPlayerAbilities;
    bool isAngleLevel = false;  // ends with the angel: enemies always spawn 2 s after the start
    std::vector<qf::Handle<PlateformController>> currentPlatform;
    int currentPlatformIndex = 0;  // the watcher that decides a platform is empty
    float effectSpeed = 2;         // white fades, alpha per second

    // ---- at run time ----
    std::vector<qf::Handle<qf::GameObject>> allCoins;  // dropped and not yet collected
    qf::Handle<PlayerController> playerController;
    qf::Handle<GameManager> gameManager;
    qf::Handle<qf::Image> whiteScreen;

    // Preference key: 1 while a white fade-out has completed and the next level has not yet
    // faded in.
    static constexpr const char* ReverseEffectKey = "ReverseEffect";
    // Seconds from an enemy's death to the level's count of it and the clear check.
    static constexpr float kDeathBeatSeconds = 1;

    // The level's content is complete enough to be played; otherwise what is missing.
    std::string Validate() const;

    void Awake() override;
    void Start() override;

    // Hub listeners.
    void OnlevelStart();
    void CheckLevelClear();
    void LevelClear();

    void InvokeEnemies();
    void PlayerDestination();
    void DelayForDestination();
    // The progress-bar animation: one more level cleared in the block of six.
    qf::Routine fill();
    // Runs fill() on this level.
    void FillProgressBar() { StartRoutine(fill()); }
    // Starts collecting the waiting coins into the balance, if any wait.
    void FloatAndMoveTowardsPlayer();
    // The white fade-out before the next level; run on the exit trigger's object.
    qf::Routine TriggerWhiteScreen();

private:
    qf::Routine ReverseWhiteScreen();
    void StartOperations();
    qf::Routine StartLevelClear();
    qf::Routine PreloadAds();
    qf::Routine CollectCoins();
    void SpawnEnemy(const EnemyData& entry);
    void DispatchClearedPlatform();
    void DropVanishedCoins();
};

}  // namespace quiverfall
