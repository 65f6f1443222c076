// The gameplay scene: the hub, the analytics facade and the game manager first (the game
// manager builds the level while it is created), then the HUD, the hero, the sound player, the
// wave sequencer and the cameras, all wired before anything of the scene runs.
#include "game/scenes/GameplayScene.h"

#include <map>
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/Particles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Ui.h"
#include "game/ads/Analytics.h"
#include "game/core/EnemyWaveManager.h"
#include "game/core/EventHandler.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefManager.h"
#include "game/player/PlayerSounds.h"
#include "game/scenes/FlowScenes.h"
#include "game/scenes/GameplayAbilities.h"
#include "game/scenes/GameplayCameras.h"
#include "game/scenes/GameplayHero.h"
#include "game/scenes/GameplayHeroHealth.h"
#include "game/scenes/GameplayHud.h"
#include "game/scenes/GameplayTypes.h"
#include "game/scenes/PersistentObjects.h"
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

// The sun, the ambient light and the fog that melts the far ground into the sky.
void BuildLight(qf::Engine& engine) {
    qf::RenderSettings& settings = qf::RenderSettings::Current();
    settings.ambientLight = {0.44f, 0.46f, 0.55f, 1};
    settings.fogColor = {0.66f, 0.8f, 0.9f, 1};
    settings.fogStartDistance = 30;
    settings.fogEndDistance = 75;
    qf::GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform->SetEulerAngles({60, -25, 0});
    sun->AddComponent<qf::Light>()->intensity = 0.9f;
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
    // The level's music, and what the sound switches turn off.
    qf::AudioSource* music = Source(engine, object->transform, "Music");
    music->loop = true;
    music->playOnAwake = true;
    music->volume = 0.5f;
    music->clip = qf::SoundBank::Game().Find(qf::sounds::GameplayMusic);
    sounds->allMusicAudioSource = {music->gameObject};
    sounds->allEffects = {sounds->effectsSource->gameObject, steps->gameObject};
    return sounds;
}

}  // namespace

const std::vector<LevelLoader>& GameStages() {
    return Stages();
}

std::filesystem::path StagesFile() {
    return qf::Resources::AssetsRoot() / "config" / "stages.json";
}

void SetStartLevel(int stage, int index) {
    GameManager::SetStartLevel(stage, index);
}

std::string MissingStartLevel(int stage, int index) {
    const std::vector<LevelLoader>& stages = Stages();
    if (stage < 0 || stage >= static_cast<int>(stages.size())) {
        if (stages.empty()) return "there is no stage " + std::to_string(stage) + " (the stages file lists none)";
        std::string names;
        for (const LevelLoader& s : stages) names += (names.empty() ? "" : ", ") + s.stageName;
        return "there is no stage " + std::to_string(stage) + " (stages 0 to " + std::to_string(stages.size() - 1) +
               ": " + names + ")";
    }
    const LevelLoader& chosen = stages[static_cast<size_t>(stage)];
    if (index >= 0 && index < static_cast<int>(chosen.levelname.size())) return {};
    return "stage " + std::to_string(stage) + " (" + chosen.stageName + ") has no level " + std::to_string(index) +
           (chosen.levelname.empty() ? " (it has none)"
                                     : " (levels 0 to " + std::to_string(chosen.levelname.size() - 1) + ")");
}

// The game's own gameplay scene; as a first scene (a start at a level) it makes the persistent objects.
void BuildGameplayScene() {
    MakePersistentObjects();
    BuildGameplayScene(Stages());
}

void BuildGameplayScene(std::vector<LevelLoader> stages) {
    qf::Engine& engine = qf::Engine::Current();
    // Present before the scene is activated, so the level's ground is baked for its enemies.
    qf::NavigationWorld::Of(engine);
    engine.CreateGameObject("EventHandler")->AddComponent<EventHandler>();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();

    qf::GameObject* managerObject = engine.CreateGameObject("GameManager");
    auto* prefs = managerObject->AddComponent<PlayerPrefManager>();
    auto* manager = managerObject->AddComponent<GameManager>();
    manager->levelLoader = std::move(stages);
    manager->playerPrefManager = prefs;

    BuildLight(engine);
    GameplayHud hud = BuildGameplayHud(engine);
    Hero hero = BuildHero(engine, hud.abilityCanvas);
    BuildHeroHealth(engine, *hero.object, *hud.hud);
    BindJoystick(hud.hud->joySticks.Get(), *hero.object);
    PlayerSounds* sounds = BuildSounds(engine);
    BuildTutorial(engine, hud);
    BuildAbilityParts(engine, *hero.object);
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
    // The pause panel's switches are the sound player's toggles.
    for (auto [button, toggle] :
         {std::pair{hud.hud->pauseSound.Get(), "EffectsToggle"}, std::pair{hud.hud->pauseMusic.Get(), "MusicToggle"}})
        if (button) button->onClick.bindings.push_back({sounds->gameObject, "PlayerSounds", toggle, {}, false});
}

void RegisterGameScenes(qf::Engine& engine) {
    RegisterGameplayTypes();
    // The levels and enemies are drawn by mesh renderers and posed by pose drivers named in
    // their templates; the enemies also walk, animate, burst and carry screen-element bars.
    qf::RegisterRenderTypes();
    qf::RegisterPhysicsTypes();
    qf::RegisterNavigationTypes();
    qf::RegisterAnimationTypes();
    qf::RegisterParticleTypes();
    qf::RegisterUiTypes();
    engine.Scenes().Register(std::string(SceneNameText(SceneName::DuskmarchGameplay)), [] { BuildGameplayScene(); });
    RegisterFlowScenes(engine);
}

}  // namespace quiverfall
