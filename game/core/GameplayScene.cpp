// The gameplay scene: the hub, the analytics facade and the game manager first (the game
// manager builds the level while it is created), then the HUD, the hero, the sound player, the
// wave sequencer and the cameras, all wired before anything of the scene runs.
#include "game/core/GameplayScene.h"

#include <map>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "game/core/GameContent.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/render/Lighting.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Pose.h"
#include "engine/render/RenderSystem.h"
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
    // Keyed by the file's path, so a changed assets root reads its own stages instead of reusing
    // another folder's. The returned reference stays valid because a map does not move its entries
    // when others are added.
    static std::map<std::filesystem::path, std::vector<LevelLoader>> cache;
    const std::filesystem::path file = StagesFile();
    auto found = cache.find(file);
    if (found != cache.end()) return found->second;
    StagesResult read = LoadStages(file);
    if (!read.Ok()) qf::PlatformLog::Error("Quiverfall: the stages cannot be read: " + read.error);
    // The result is cached after a failed read as well, so a corrected file is not picked up until
    // the program is started again.
    return cache.emplace(file, std::move(read.stages)).first->second;
}

// Makes a new material on each call; parts that are to share one must be given the same pointer,
// as the arms and legs are.
std::shared_ptr<qf::Material> Paint(const char* name, qf::Color color) {
    return std::make_shared<qf::Material>(name, color);
}

// Builds a limb as an empty joint with the capsule hung below it, so that turning the joint swings
// the limb from the pivot and not about its middle. An arm with its pivot at 1.32 and a vertical
// scale of 0.3 has its capsule centred at 1.02. The joint bears the plain name and the capsule the
// one ending in Mesh, so a search for the part's name finds the joint.
qf::Transform* Limb(qf::Transform* parent, const char* name, qf::Vector3 pivot, qf::Vector3 scale,
                    const std::shared_ptr<qf::Material>& material) {
    qf::GameObject* joint = qf::Engine::Current().CreateGameObject(name, parent);
    joint->transform->SetLocalPosition(pivot);
    qf::CreatePrimitive(qf::PrimitiveType::Capsule, material, joint->transform, std::string(name) + "Mesh",
                        {0, -scale.y, 0}, scale);
    return joint->transform;
}

// The archer's look: parts named as the pose driver bends them, the bow held on the body.
void BuildHeroLook(qf::GameObject& hero) {
    using qf::PrimitiveType;
    qf::Transform* root = hero.transform;
    auto tunic = Paint("Tunic", {0.22f, 0.45f, 0.85f, 1});
    auto skin = Paint("Skin", {0.96f, 0.8f, 0.66f, 1});
    auto boots = Paint("Boots", {0.3f, 0.22f, 0.18f, 1});
    auto wood = Paint("Bow", {0.55f, 0.33f, 0.16f, 1});
    auto* body = qf::CreatePrimitive(PrimitiveType::Capsule, tunic, root, "Body", {0, 1.05f, 0}, {0.62f, 0.42f, 0.5f});
    qf::CreatePrimitive(PrimitiveType::Cylinder, wood, body->transform, "Quiver", {0.2f, 0.4f, -0.55f},
                        {0.35f, 0.8f, 0.35f}, {-20, 0, 0});
    qf::CreatePrimitive(PrimitiveType::Sphere, skin, root, "Head", {0, 1.78f, 0}, qf::Vector3(0.48f));
    qf::CreatePrimitive(PrimitiveType::Sphere, Paint("Hair", {0.45f, 0.28f, 0.15f, 1}), root, "Hair",
                        {0, 1.86f, -0.04f}, {0.5f, 0.36f, 0.48f});
    Limb(root, "ArmL", {-0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(root, "ArmR", {0.42f, 1.32f, 0}, {0.17f, 0.3f, 0.17f}, skin);
    Limb(root, "LegL", {-0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    Limb(root, "LegR", {0.17f, 0.62f, 0}, {0.2f, 0.32f, 0.2f}, boots);
    // A child of the body, like the quiver, so both follow whatever the body does; the arms hang
    // from the root and do not carry the bow.
    qf::GameObject* bow = qf::Engine::Current().CreateGameObject("Bow", body->transform);
    bow->transform->SetLocalPosition({-0.9f, 0.3f, 1.1f});
    qf::CreatePrimitive(PrimitiveType::Box, wood, bow->transform, "Limb", {0, 0, 0}, {0.12f, 1.9f, 0.12f});
    qf::CreatePrimitive(PrimitiveType::Box, Paint("String", {0.95f, 0.95f, 0.9f, 1}), bow->transform, "String",
                        {0, 0, -0.12f}, {0.03f, 1.8f, 0.03f});
    hero.AddComponent<qf::PoseDriver>()->motions = qf::PoseDriver::CharacterMotions();
}

// The sun, the ambient light and the fog that melts the far ground into the sky.
void BuildLight(qf::Engine& engine) {
    // These settings are shared, not owned by the scene, so each build writes its values again
    // over whatever was there.
    qf::RenderSettings& settings = qf::RenderSettings::Current();
    settings.ambientLight = {0.44f, 0.46f, 0.55f, 1};
    settings.fogColor = {0.66f, 0.8f, 0.9f, 1};
    // The camera rigs stand 16 and 18 from the hero, well short of 30, so the fog does not touch
    // the hero at the distances the scene starts with.
    settings.fogStartDistance = 30;
    settings.fogEndDistance = 75;
    qf::GameObject* sun = engine.CreateGameObject("Sun");
    sun->transform->SetEulerAngles({60, -25, 0});
    sun->AddComponent<qf::Light>()->intensity = 0.9f;
}

// Carries the two pointers the scene builder passes on to the game manager; it owns neither
// object.
struct Hero {
    qf::GameObject* object = nullptr;
    qf::Transform* arrowPoint = nullptr;
};

// The hero's origin is at the feet: the look is built upwards from height 0, and the mover's
// centre is raised by 1 to match. The ability canvas must already exist, which is why the HUD is
// built before the hero.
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
    // Lies between the body's centre at 1.05 and the head at 1.78, so projectiles aimed here go
    // for the chest and not for the origin at the feet.
    hero.arrowPoint->SetLocalPosition({0, 1.2f, 0});
    BuildHeroLook(*hero.object);
    return hero;
}

// Switches off playing on awake, so a new source is silent until told to play; the footstep source
// turns it on again for itself.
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
    // Footsteps are controlled through the object rather than by play calls: the source loops and
    // plays on awake, but its object is left inactive, so nothing sounds until that object is
    // activated.
    steps->playOnAwake = true;
    steps->clip = qf::SoundBank::Game().Find(qf::sounds::Footstep);
    steps->gameObject->SetActive(false);
    sounds->footStepSource = steps;
    using qf::ClipRef;
    // These references are made from the sound's name, while the footstep source above is given a
    // clip already looked up in the bank.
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

// The one place that knows the path; it is worked out on each call, so it follows the current
// assets root, and Stages uses it as its cache key.
std::filesystem::path StagesFile() { return qf::Resources::AssetsRoot() / "config" / "stages.json"; }

// Takes effect only if called before the gameplay scene is built, because the game manager uses
// the jump up in its Awake.
void SetStartLevel(int stage, int index) { GameManager::SetStartLevel(stage, index); }

// The other overload takes its list by value, so the scene gets a copy and the cached stages
// survive the move made there.
void BuildGameplayScene() { BuildGameplayScene(Stages()); }

// Creates the objects in dependency order, then fills in the manager's fields. The HUD comes
// before the hero, which needs its ability canvas, and the hero before the cameras, which follow
// its transform.
void BuildGameplayScene(std::vector<LevelLoader> stages) {
    qf::Engine& engine = qf::Engine::Current();
    // The hub publishes itself in its Awake, and GameManager::Start reports an error and hears no
    // events if it finds none.
    engine.CreateGameObject("EventHandler")->AddComponent<EventHandler>();
    engine.CreateGameObject("Analytics")->AddComponent<Analytics>();

    qf::GameObject* managerObject = engine.CreateGameObject("GameManager");
    auto* prefs = managerObject->AddComponent<PlayerPrefManager>();
    auto* manager = managerObject->AddComponent<GameManager>();
    // Must be in place before the manager's Awake runs: with an empty list SelectLevel logs an
    // error and no level is built.
    manager->levelLoader = std::move(stages);
    manager->playerPrefManager = prefs;

    BuildLight(engine);
    GameplayHud hud = BuildGameplayHud(engine);
    Hero hero = BuildHero(engine, hud.abilityCanvas);
    PlayerSounds* sounds = BuildSounds(engine);
    auto* waves = engine.CreateGameObject("EnemyWaveManager")->AddComponent<EnemyWaveManager>();
    GameplayCameras cameras = BuildGameplayCameras(engine, hero.object->transform);

    // The manager tests its labels, cameras and revive panel before using them, so a field
    // forgotten here raises no error: the text, view or panel concerned just does not change or
    // appear.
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
    // GameManager::CamSettings toggles whatever is in this list, here just the tuning panel.
    manager->camSettings = {hud.tuningPanel};
    // The two rigs must not be swapped: the manager reports the isometric view when this one is
    // switched on.
    manager->cam = cameras.iso;
    manager->camPortrate = cameras.portrait;
}

void RegisterGameScenes(qf::Engine& engine) {
    RegisterGameplayTypes();
    // The levels and enemies are drawn by mesh renderers and posed by pose drivers named in
    // their templates.
    qf::RegisterRenderTypes();
    // The scene is registered under the same text that GameManager::LoadTarget asks for. The
    // builder runs when the scene is loaded, not now, and the lambda picks the overload that reads
    // the stages file.
    engine.Scenes().Register(std::string(SceneNameText(SceneName::DuskmarchGameplay)), [] { BuildGameplayScene(); });
}

}  // namespace quiverfall
