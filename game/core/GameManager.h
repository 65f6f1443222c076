// The root of the gameplay scene: picks the level reached from the progress store, builds it,
// fills the HUD's level texts and reports the start, answers the hero's death and the lost
// level, and is where the scene's components find each other. Also the scene's tuning and
// restart controls.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ContentFwd.h"
#include "engine/core/Engine.h"
#include "game/core/LevelLoader.h"

namespace qf {
class AudioSource;
class VirtualCamera;
class Material;
class Texture;
class Image;
class Text;
}  // namespace qf

namespace quiverfall {

class PlayerPrefManager;
class LevelManager;
class EnemyWaveManager;
class HudManager;
class PlayerSounds;
class IdentifyEnemy;
class PlateformController;
enum class SceneName;

class GameManager : public qf::Component {
    QF_COMPONENT(GameManager)
public:
    static void Reflect(qf::TypeBuilder<GameManager>& t);

    // The live game manager, published when it is created.
    static inline qf::Handle<GameManager> instance;

    // What the scene's components look up, through the live game manager: each is null when
    // there is no game manager or it has no such part.
    static GameManager* Current() { return instance.Get(); }
    static PlayerPrefManager* Store();
    static HudManager* Hud();
    static qf::GameObject* Hero();
    static PlayerSounds* Sounds();
    static EnemyWaveManager* Waves();
    static LevelManager* Level();

    // The next game manager created starts at this stage and level index instead of the stored
    // progress (a developer jump); used once.
    static void SetStartLevel(int stage, int index);
    static void ClearStartLevel();

    // ---- set by the scene ----
    std::vector<LevelLoader> levelLoader;  // the stages in order; StageReached indexes it
    qf::Handle<PlayerPrefManager> playerPrefManager;
    qf::Handle<EnemyWaveManager> enemyWaveManager;
    qf::Handle<HudManager> hudManager;
    qf::Handle<PlayerSounds> playerSounds;
    qf::Handle<qf::GameObject> player;
    qf::Handle<qf::Transform> playerArrowPoint;  // where enemy projectiles aim on the hero
    qf::Handle<qf::GameObject> revivePanel;
    qf::Handle<qf::AudioSource> effectSource;
    qf::Handle<qf::Text> levelNum, levelNumBar, stageText, testLevelText;
    qf::Handle<qf::Image> levelProgression;          // the level-progress bar, fill 0 to 1
    qf::Handle<qf::VirtualCamera> cam, camPortrate;  // isometric and portrait; one is live
    qf::Handle<qf::Text> camSize, speedValue;
    std::vector<qf::Handle<qf::GameObject>> camSettings;
    std::shared_ptr<qf::Material> floorAndWallMat;
    std::vector<std::shared_ptr<qf::Texture>> FloorsAndWalls;

    // ---- set at level start and first run ----
    qf::Handle<qf::GameObject> level;
    qf::Handle<LevelManager> levelManager;
    qf::Handle<IdentifyEnemy> playerEnemyFinder;
    qf::Handle<qf::VirtualCamera> camOne, camTwo;  // whose noise shakes the isometric / portrait view
    int maximumLevel = 0;                          // levels of the current stage
    int levelNo = 0;                               // 1-based number of the level within its stage
    int currentStageForEvent = 0;
    std::string currentLevelForEvent;  // "Level" + levelNo
    bool isIsoView = false;
    float orthographicValue = 0;
    float attackSpeedValue = 2.5f;
    float ws = 0.5f;  // seconds a camera shake lasts (scaled time)
    int textureIndex = 1;
    int temp = 0, temp2 = 0;

    void Awake() override;
    void Start() override;
    void OnApplicationQuit() override;

    // Called right after a level clear has raised the stage's level index: moves on to the next
    // stage after the last level of a stage that has a successor.
    void CheckMaxInLevelLoader();
    void ShakeCamera(float intensity);
    qf::Routine Shake(float intensity);
    // After `delay` seconds (scaled), asks for an interstitial (iAD) or a rewarded ad unless one
    // is ready.
    void LoadAdWithDelay(bool iAD, float delay);
    PlateformController* PlayerCurrentPlateform() const;
    bool CheckISO() const { return isIsoView; }

    // Hub listeners.
    void ShowReviveWithDelay();
    void ShowRevivePanel();
    void ResetLevelData();

    // ---- controls the scene binds to buttons and sliders ----
    void Restart();
    void RestartReset();
    void DeletePref();
    void TimeScale(int value);
    void Plus();
    void Minuis();
    void IncreaseSize();
    void DecreaseSize();
    void UpdateCamAngle(float angle);
    void CameraTransition();
    void IncreaseSpeed();
    void DecreaseSpeed();
    void UpdateTexture();
    void CamSettings();

    // The stage at `index` of levelLoader, or null when there is none.
    const LevelLoader* Stage(int index) const;
    // The name of the stage being played ("" when the stages are missing).
    std::string CurrentStageName() const;

private:
    static inline std::optional<std::pair<int, int>> startLevel;

    void ApplyStartLevel();
    void SelectLevel();
    bool BuildLevel(const LevelLoader& stage, int index);
    void SetPrefs();
    void UpdateCameraDistance();
    void LoadTarget(SceneName target);
    qf::VirtualCamera* LiveCamera() const;
    qf::Routine AdAfterDelay(bool iAD, float delay);
};

}  // namespace quiverfall
