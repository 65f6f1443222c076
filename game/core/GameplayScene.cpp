// The gameplay scene: the hub, the analytics facade and the game manager first (the game
// manager builds the level while it is created), then the HUD, the hero, the sound player, the
// wave sequencer and the cameras, all wired before anything of the scene runs.
#include "game/core/GameplayScene.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "game/core/GameContent.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "game/ads/Analytics.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/GameplayTypes.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/IdentifyEnemy.h"
#include "game/player/PlayerAbilities.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerSounds.h"
#include "game/core/GameplayCameras.h"
#include "game/screens/GameplayHud.h"
#include "game/screens/HudManager.h"
#include "game/screens/SceneName.h"

namespace quiverfall {

namespace {

// The stages of each assets folder, read once; a broken file is reported once.
const std::vector<LevelLoader>& Stages() {
    static std::map<std::filesystem::path, std::vector<LevelLoader>> cache;
    const std::filesystem::path file = StagesFile();
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    StagesResult read = LoadStages(file);
    if (!read.Ok()) qf::PlatformLog::Error("Quiverfall: the stages cannot be read: " + read.error);
    return cache.emplace(file, std::move(read.stages)).first->second;
}

struct Hero {
    qf::GameObject* object = nullptr;
    qf::Transform* arrowPoint = nullptr;
};

Hero BuildHero(qf::Engine& engine, qf::GameObject* abilityCanvas) {
    Hero hero;
    hero.object = engine.CreateGameObject("Player");
    hero.object->tag = "Player";
    hero.object->layer = qf::Layers::Player;
    auto* mover = hero.object->AddComponent<qf::CharacterController>();
    mover->SetCenter({0, 1, 0});
    hero.object->AddComponent<PlayerController>();
    hero.object->AddComponent<PlayerAnimationController>();
    hero.object->AddComponent<IdentifyEnemy>();
    hero.object->AddComponent<PlayerAbilities>()->abilityCanvas = abilityCanvas;
    hero.arrowPoint = engine.CreateGameObject("ArrowPoint", hero.object->transform)->transform;
    hero.arrowPoint->SetLocalPosition({0, 1.2f, 0});
    return hero;
}

qf::AudioSource* Source(qf::Engine& engine, qf::Transform* parent, const char* name) {
    auto* source = engine.CreateGameObject(name, parent)->AddComponent<qf::AudioSource>();
    source->playOnAwake = false;
    return source;
}

PlayerSounds* BuildSounds(qf::Engine& engine) {
    qf::GameObject* object = engine.CreateGameObject("PlayerSounds");
    auto* sounds = object->AddComponent<PlayerSounds>();
    sounds->effectsSource = Source(engine, object->transform, "Effects");
    qf::AudioSource* steps = Source(engine, object->transform, "FootSteps");
    steps->loop = true;
    steps->playOnAwake = true;
    steps->clip = qf::SoundBank::Game().Find(qf::sounds::Footstep);
    steps->gameObject->SetActive(false);
    sounds->footStepSource = steps;
    using qf::ClipRef;
    sounds->footSteps = ClipRef(std::string(qf::sounds::Footstep));
    sounds->HitSound = ClipRef(std::string(qf::sounds::PlayerHurt));
    sounds->DeathSound = ClipRef(std::string(qf::sounds::PlayerDeath));
    sounds->attackSound = ClipRef(std::string(qf::sounds::ArrowRelease));
    sounds->powerUpStop = ClipRef(std::string(qf::sounds::PowerUp));
    sounds->coinsCollected = ClipRef(std::string(qf::sounds::CoinCollect));
    sounds->foundAngle = ClipRef(std::string(qf::sounds::FoundAngel));
    sounds->victory = ClipRef(std::string(qf::sounds::Victory));
    sounds->uiClickSound = ClipRef(std::string(qf::sounds::ButtonClick));
    sounds->pannelOpenSwish = ClipRef(std::string(qf::sounds::PanelSwish));
    return sounds;
}

}  // namespace

std::filesystem::path StagesFile() { return qf::Resources::AssetsRoot() / "config" / "stages.json"; }

void SetStartLevel(int stage, int index) { GameManager::SetStartLevel(stage, index); }

void BuildGameplayScene() { BuildGameplayScene(Stages()); }

void BuildGameplayScene(std::vector<LevelLoader> stages) {
    qf::Engine& engine = qf::Engine::Current();
    engine.CreateGameObject("EventHandler")->AddComponent<EventHandler>();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();

    qf::GameObject* managerObject = engine.CreateGameObject("GameManager");
    auto* prefs = managerObject->AddComponent<PlayerPrefManager>();
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->levelLoader = std::move(stages);
    manager->playerPrefManager = prefs;

    GameplayHud hud = BuildGameplayHud(engine);
    Hero hero = BuildHero(engine, hud.abilityCanvas);
    PlayerSounds* sounds = BuildSounds(engine);
    auto* waves = engine.CreateGameObject("EnemyWaveManager")->AddComponent<EnemyWaveManager>();
    GameplayCameras cameras = BuildGameplayCameras(engine, hero.object->transform);

    manager->hudManager = hud.hud;
    manager->enemyWaveManager = waves;
    manager->playerSounds = sounds;
    manager->effectSource = sounds->effectsSource;
    manager->player = hero.object;
    manager->playerArrowPoint = hero.arrowPoint;
    manager->revivePanel = hud.revivePanel;
    manager->levelNum = hud.levelNum;
    manager->levelNumBar = hud.levelNumBar;
    manager->stageText = hud.stageText;
    manager->testLevelText = hud.testLevelText;
    manager->levelProgression = hud.levelProgression;
    manager->camSize = hud.camSize;
    manager->speedValue = hud.speedValue;
    manager->camSettings = {hud.tuningPanel};
    manager->cam = cameras.iso;
    manager->camPortrate = cameras.portrait;
}

void RegisterGameScenes(qf::Engine& engine) {
    RegisterGameplayTypes();
    engine.Scenes().Register(std::string(SceneNameText(SceneName::DuskmarchGameplay)), [] { BuildGameplayScene(); });
}

}  // namespace quiverfall
